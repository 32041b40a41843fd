/*
 * Copies each complete frame into a fixed pool of records and lists the newest by index, oldest
 * first. keep_frame fills a record neither listed nor held, so a frame on show outlives its place
 * in the list. Pointers from kept_frames lead into the pool: once a record is neither listed nor
 * held, a later keep_frame may overwrite it.
 */
#include "window_frames.h"

#include <cstring>

namespace {

// Two more records than are kept: the two a refresh shows may be older than every kept one.
kept_frame records[kept_frame_count + 2];
int order[kept_frame_count];  // the kept records, oldest first
int kept = 0;
uint32_t contents = 0;

bool looks_the_same(const kept_frame& f, const vga_view& view)
{
    const vga_view& v = f.view;
    return v.mode == view.mode && v.width == view.width && v.height == view.height && v.border == view.border &&
           v.pixel_mask == view.pixel_mask && std::memcmp(f.dac, view.dac, 768) == 0 &&
           std::memcmp(f.pixels.data(), view.pixels, static_cast<size_t>(view.width) * view.height) == 0;
}

bool in_order(int record)
{
    for (int i = 0; i < kept; ++i)
        if (order[i] == record)
            return true;
    return false;
}

int free_record()
{
    for (int r = 0; r < kept_frame_count + 2; ++r)
        if (!records[r].held && !in_order(r))
            return r;
    return 0;  // not reached: at most two are held
}

}  // namespace

void keep_frame(int64_t n, const vga_view& view, clock_time from, clock_time until, uint32_t generation)
{
    const kept_frame* newest = kept > 0 ? &records[order[kept - 1]] : nullptr;
    const bool same = newest && newest->generation == generation && looks_the_same(*newest, view);
    const uint32_t content = same ? newest->content : ++contents;
    // Dropping the oldest first leaves seven listed and at most two held, so one of the ten
    // records is free.
    if (kept == kept_frame_count) {
        std::memmove(order, order + 1, sizeof order[0] * (kept_frame_count - 1));
        --kept;
    }
    const int r = free_record();
    kept_frame& f = records[r];
    f.pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
    std::memcpy(f.dac, view.dac, 768);
    f.view = view;
    // The copied view still points at the caller's memory, so it is turned to this record's
    // copies, after assign, which may move the pixels.
    f.view.pixels = f.pixels.data();
    f.view.dac = f.dac;
    f.number = n;
    f.span = {from, until};
    f.generation = generation;
    f.content = content;
    order[kept++] = r;
}

int kept_frames(const kept_frame** frames, frame_span* spans)
{
    for (int i = 0; i < kept; ++i) {
        frames[i] = &records[order[i]];
        spans[i] = records[order[i]].span;
    }
    return kept;
}

void hold_frames(const kept_frame* frame, const kept_frame* older)
{
    for (kept_frame& f : records)
        f.held = &f == frame || &f == older;
}

void forget_frames()
{
    // The content counter runs on, so frames kept later do not repeat a number given before.
    kept = 0;
    for (kept_frame& f : records)
        f.held = false;
}
