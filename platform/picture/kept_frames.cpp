// The frames an output keeps for the display refreshes to come.

#include "kept_frames.h"

#include <cstring>

namespace {

// The sizes are compared before the pixels, so the last memcmp runs only when both pictures hold
// the same number of bytes.
bool looks_the_same(const kept_frame& f, const vga_view& view)
{
    const vga_view& v = f.view;
    return v.mode == view.mode && v.width == view.width && v.height == view.height && v.border == view.border &&
           v.pixel_mask == view.pixel_mask && std::memcmp(f.dac, view.dac, 768) == 0 &&
           std::memcmp(f.pixels.data(), view.pixels, static_cast<size_t>(view.width) * view.height) == 0;
}

bool in_order(const kept_frames& kept, int record)
{
    for (int i = 0; i < kept.count; ++i)
        if (kept.order[i] == record)
            return true;
    return false;
}

// A record is free when no refresh shows it and the order does not list it. A dropped or forgotten
// frame thus stays intact for as long as it is held.
int free_record(const kept_frames& kept)
{
    for (int r = 0; r < kept_frame_count + 2; ++r)
        if (!kept.records[r].held && !in_order(kept, r))
            return r;
    return 0;  // not reached: at most two are held
}

// Sets the flag on every record, so whatever the refresh before held is released unless this
// picture shows it too.
void hold(kept_frames& kept, const refresh_picture& picture)
{
    for (kept_frame& f : kept.records)
        f.held = &f == picture.frame || &f == picture.older;
}

}  // namespace

void keep_frame(kept_frames& kept, int64_t n, const vga_view& view, clock_time from, clock_time until,
                uint32_t generation)
{
    // A frame from before the newest kept: the show's clock started anew (a run from another
    // part), and the frames kept belong to another time.
    if (kept.count > 0 && from < kept.records[kept.order[kept.count - 1]].span.from)
        forget_frames(kept);
    const kept_frame* newest = kept.count > 0 ? &kept.records[kept.order[kept.count - 1]] : nullptr;
    const bool same = newest && newest->generation == generation && looks_the_same(*newest, view);
    // Only the newest frame is compared: pictures A, A, B, A get the numbers 1, 1, 2, 3. Counting
    // starts at 1, which leaves 0 to mean no frame in same_picture.
    const uint32_t content = same ? newest->content : ++kept.contents;
    // The oldest leaves the order before a record is sought: seven listed and two held then leave
    // at least one of the ten free.
    if (kept.count == kept_frame_count) {
        std::memmove(kept.order, kept.order + 1, sizeof kept.order[0] * (kept_frame_count - 1));
        --kept.count;
    }
    const int r = free_record(kept);
    kept_frame& f = kept.records[r];
    f.pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
    std::memcpy(f.dac, view.dac, 768);
    f.view = view;
    // The copied view still points at the caller's pixels and DAC, so both pointers are turned to
    // this record's own copies.
    f.view.pixels = f.pixels.data();
    f.view.dac = f.dac;
    f.number = n;
    f.span = {from, until};
    f.generation = generation;
    f.content = content;
    kept.order[kept.count++] = r;
}

// The records, their held flags and the content counter stay as they are, so a picture on show
// remains readable and later frames get new numbers.
void forget_frames(kept_frames& kept) { kept.count = 0; }

shown_picture refresh_picture::shown() const
{
    if (!frame)
        return shown_picture{};
    return shown_picture{frame->view, older ? older->view : vga_view{}, older ? older_weight : 0};
}

refresh_picture choose_refresh_picture(kept_frames& kept, presentation& rule, int64_t scan_out,
                                       double display_period, bool blend)
{
    refresh_picture picture;
    if (kept.count == 0)
        return picture;
    frame_span spans[kept_frame_count];
    for (int i = 0; i < kept.count; ++i)
        spans[i] = kept.records[kept.order[i]].span;
    const frame_choice c = choose_frame(rule, spans, kept.count, scan_out, display_period, blend);
    picture.frame = &kept.records[kept.order[c.frame]];
    // choose_frame gives a weight above 0 only for a frame with one before it, so the index less
    // one stays in range.
    const kept_frame* older = c.older_weight > 0 ? &kept.records[kept.order[c.frame - 1]] : nullptr;
    if (older && older->generation == picture.frame->generation && screens_may_mix(older->view, picture.frame->view)) {
        picture.older = older;
        picture.older_weight = c.older_weight;
    }
    hold(kept, picture);
    return picture;
}

refresh_picture newest_picture(kept_frames& kept)
{
    refresh_picture picture;
    if (kept.count > 0)
        picture.frame = &kept.records[kept.order[kept.count - 1]];
    hold(kept, picture);
    return picture;
}

bool same_picture(const refresh_picture& a, const refresh_picture& b)
{
    // With a frame missing on either side, the two are the same only when both are missing.
    if (!a.frame || !b.frame)
        return a.frame == b.frame;
    // Content numbers stand in for comparing pixels, so a repeated frame in another record still
    // counts as the same.
    return a.frame->content == b.frame->content && (a.older ? a.older->content : 0) == (b.older ? b.older->content : 0) &&
           a.older_weight == b.older_weight;
}
