/*
 * Scales palette-indexed frames to 32-bit output in two steps: each source row is coloured and
 * stretched across into `scaled_rows`, then each output row is blended from at most two of those.
 * plan_scale must come first, since it works out the taps and sizes the buffers both steps use.
 * render_screen calls it itself, lays out the picture and its border with fit_screen, and
 * remembers in the plan what it drew, so that the next frame into the same output redraws only
 * what changed.
 */
#include "scale.h"

#include "vga.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// (a * (256 - w) + b * w) / 256 in each byte, the weight given byte by byte. The sum never
// exceeds 255 * 256, so 16-bit lanes hold it: written so that the compiler vectorises it.
void blend_bytes(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint16_t* __restrict w,
                 uint8_t* __restrict out, size_t n)
{
    // With a = 100, b = 200 and w = 64 this is (100 * 192 + 200 * 64) >> 8 = 125. The shift drops
    // the fraction rather than rounding.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * (256 - w[i]) + b[i] * w[i]) >> 8);
}

// The same with one weight for every byte.
void blend_bytes(const uint8_t* __restrict a, const uint8_t* __restrict b, uint16_t w, uint8_t* __restrict out,
                 size_t n)
{
    const uint16_t wa = static_cast<uint16_t>(256 - w);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * w) >> 8);
}

// One source row scaled across into `row`: its pixels through the colours once, then both
// taps of every column gathered and blended without a branch (a weight of 0 keeps the first).
void scale_across(scale_plan& plan, const uint8_t* src, const uint32_t* colours, uint32_t* row)
{
    uint32_t* rgb = plan.row_colours.data();
    for (int x = 0; x < plan.src_w; ++x)
        rgb[x] = colours[src[x]];
    const uint16_t* first = plan.column_first.data();
    const uint16_t* second = plan.column_second.data();
    uint32_t* a = plan.first_pixels.data();
    uint32_t* b = plan.second_pixels.data();
    for (int x = 0; x < plan.out_w; ++x) {
        a[x] = rgb[first[x]];
        b[x] = rgb[second[x]];
    }
    blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), plan.column_weights.data(),
                reinterpret_cast<uint8_t*>(row), static_cast<size_t>(plan.out_w) * 4);
}

// Output row y from the rows scaled across.
void scale_down(const scale_plan& plan, int y, uint8_t* out)
{
    const scale_tap& t = plan.rows[y];
    const size_t bytes = static_cast<size_t>(plan.out_w) * 4;
    const auto a = reinterpret_cast<const uint8_t*>(plan.scaled_rows.data() + static_cast<size_t>(t.first) * plan.out_w);
    // The second row adds nothing at weight 0, so a copy gives the same bytes; at whole multiples
    // every row goes this way.
    if (t.weight == 0) {
        std::memcpy(out, a, bytes);
        return;
    }
    const auto b = reinterpret_cast<const uint8_t*>(plan.scaled_rows.data() + static_cast<size_t>(t.second) * plan.out_w);
    blend_bytes(a, b, t.weight, out, bytes);
}

}  // namespace

// Maps each output pixel's centre onto the source enlarged k times and takes the two enlarged
// pixels around it. From 320 to 1000, k is 3 and the enlarged width 960: output pixel 3 gives u =
// 732, between enlarged pixels 2 and 3, which are source pixels 0 and 1, so the second weighs 732
// - 512 = 220. Output pixel 1 falls between enlarged pixels 0 and 1, both source pixel 0, and gets
// weight 0. `in` is a divisor and must not be 0.
std::vector<scale_tap> make_scale_taps(int in, int out)
{
    const int k = std::max(1, out / in);  // the whole multiple the pixels are first enlarged by
    const int sharp = in * k;
    std::vector<scale_tap> taps(static_cast<size_t>(out));
    for (int x = 0; x < out; ++x) {
        // The output pixel's centre on the enlarged image, in 1/256 of its pixels.
        const int64_t u = ((2 * int64_t{x} + 1) * sharp * 256) / (2 * int64_t{out}) - 128;
        // The first centre can land before pixel 0 (320 to 1000 gives -6); clamped, the edge pixel
        // stands alone instead of blending with a neighbour.
        const int64_t clamped = std::clamp<int64_t>(u, 0, (int64_t{sharp} - 1) * 256);
        const int i0 = static_cast<int>(clamped >> 8);
        const int i1 = std::min(i0 + 1, sharp - 1);
        const int s0 = i0 / k, s1 = i1 / k;
        taps[x] = {static_cast<uint16_t>(s0), static_cast<uint16_t>(s1),
                   static_cast<uint16_t>(s0 == s1 ? 0 : clamped & 0xFF)};
    }
    return taps;
}

void plan_scale(scale_plan& plan, int src_w, int src_h, int out_w, int out_h)
{
    // Unchanged sizes keep the buffers and the record of what was drawn, so this can be called for
    // each frame.
    if (plan.src_w == src_w && plan.src_h == src_h && plan.out_w == out_w && plan.out_h == out_h)
        return;
    plan.src_w = src_w;
    plan.src_h = src_h;
    plan.out_w = out_w;
    plan.out_h = out_h;
    plan.columns = make_scale_taps(src_w, out_w);
    plan.rows = make_scale_taps(src_h, out_h);
    plan.column_first.resize(plan.columns.size());
    plan.column_second.resize(plan.columns.size());
    plan.column_weights.resize(plan.columns.size() * 4);
    for (size_t x = 0; x < plan.columns.size(); ++x) {
        plan.column_first[x] = plan.columns[x].first;
        plan.column_second[x] = plan.columns[x].second;
        std::fill_n(plan.column_weights.begin() + static_cast<ptrdiff_t>(x * 4), 4, plan.columns[x].weight);
    }
    plan.scaled_rows.assign(static_cast<size_t>(src_h) * out_w, 0);
    plan.row_colours.assign(static_cast<size_t>(src_w), 0);
    plan.first_pixels.assign(static_cast<size_t>(out_w), 0);
    plan.second_pixels.assign(static_cast<size_t>(out_w), 0);
    // The scaled rows were just cleared, so no earlier drawing may count as valid: rows skipped as
    // unchanged would be blended from zeros.
    forget_drawn(plan);
}

// Needed when something else has written over the output: render_screen compares the buffer's
// address, size and pitch, not its contents, and would leave unchanged rows as they are.
void forget_drawn(scale_plan& plan) { plan.drawn = false; }

// Scales the whole frame, neither consulting nor updating the record of what was drawn. plan_scale
// must have set the sizes, and the rows of `pixels` lie src_w bytes apart.
void scale_indexed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out, int pitch)
{
    for (int y = 0; y < plan.src_h; ++y)
        scale_across(plan, pixels + static_cast<size_t>(y) * plan.src_w, colours,
                     plan.scaled_rows.data() + static_cast<size_t>(y) * plan.out_w);
    for (int y = 0; y < plan.out_h; ++y)
        scale_down(plan, y, out + static_cast<ptrdiff_t>(y) * pitch);
}

void make_screen_colours(const vga_view& view, uint32_t* colours)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = view.dac + (i & view.pixel_mask) * 3;
        colours[i] = uint32_t{dac_to_8bit(e[0])} << 16 | uint32_t{dac_to_8bit(e[1])} << 8 | dac_to_8bit(e[2]);
    }
}

void fit_screen(int w, int h, screen_rect* picture, screen_rect* frame)
{
    *picture = {0, 0, 0, 0};
    *frame = {0, 0, std::max(0, w), std::max(0, h)};
    // Width with borders is pw * (1 + 2/64), height pw * (3/4 + 2/64), and the smaller quotient
    // fits both. For 990x750 both give 960: a picture of 960x720 at (15, 15) with a border of 15.
    int pw = static_cast<int>(std::min(w / (1.0 + 2.0 / 64), h / (0.75 + 2.0 / 64)));
    // Below 64 pixels the border is wider than 1/64: shrink until the ring fits too.
    while (pw >= 4 && (pw + 2 * std::max(1, pw / 64) > w || pw * 3 / 4 + 2 * std::max(1, pw / 64) > h))
        --pw;
    if (pw < 4)
        return;
    const int ph = pw * 3 / 4;
    const int b = std::max(1, pw / 64);
    *picture = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    *frame = {picture->x - b, picture->y - b, pw + 2 * b, ph + 2 * b};
}

namespace {

// Fills the part of `r` that lies inside the w x h output.
void fill(uint8_t* out, int w, int h, int pitch, const screen_rect& r, uint32_t colour)
{
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, h);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * pitch);
        std::fill(row + x0, row + x1, colour);
    }
}

void draw_ring(uint8_t* out, int w, int h, int pitch, const screen_rect& picture, const screen_rect& frame,
               uint32_t colour)
{
    if (picture.w == 0) {
        fill(out, w, h, pitch, frame, colour);
        return;
    }
    // The top and bottom strips take the corners, the side strips only the picture's height. The
    // picture itself is not painted over, because its unchanged rows may not be drawn again in
    // this frame.
    const screen_rect ring[4] = {{frame.x, frame.y, frame.w, picture.y - frame.y},
                                 {frame.x, picture.y + picture.h, frame.w, frame.y + frame.h - picture.y - picture.h},
                                 {frame.x, picture.y, picture.x - frame.x, picture.h},
                                 {picture.x + picture.w, picture.y, frame.x + frame.w - picture.x - picture.w,
                                  picture.h}};
    for (const screen_rect& r : ring)
        fill(out, w, h, pitch, r, colour);
}

// Marks the source rows that differ from what was drawn; false when none does.
bool mark_changed_rows(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, bool all)
{
    const size_t row_bytes = static_cast<size_t>(plan.src_w);
    plan.changed_rows.resize(static_cast<size_t>(plan.src_h));
    all = all || std::memcmp(plan.drawn_colours, colours, sizeof plan.drawn_colours) != 0;
    bool any = false;
    for (int y = 0; y < plan.src_h; ++y) {
        const size_t at = static_cast<size_t>(y) * row_bytes;
        const bool changed = all || std::memcmp(plan.drawn_pixels.data() + at, pixels + at, row_bytes) != 0;
        plan.changed_rows[y] = changed;
        any = any || changed;
    }
    return any;
}

void remember_drawn(scale_plan& plan, const vga_view& view, const uint32_t* colours, const uint8_t* out, int w,
                    int h, int pitch, uint32_t border)
{
    plan.drawn = true;
    plan.drawn_out = out;
    plan.drawn_w = w;
    plan.drawn_h = h;
    plan.drawn_pitch = pitch;
    plan.drawn_border = border;
    std::memcpy(plan.drawn_colours, colours, sizeof plan.drawn_colours);
    // A copy, since the caller may draw its next frame into the same memory, and comparing that
    // with itself would find no change.
    plan.drawn_pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
}

// Widens the band to one run covering both: rows 10 to 14 and then row 20 give first 10, count 11,
// the rows between included.
void add_rows(drawn_rows& band, int first, int count)
{
    if (count <= 0)
        return;
    const int last = band.count > 0 ? std::max(band.first + band.count, first + count) : first + count;
    band.first = band.count > 0 ? std::min(band.first, first) : first;
    band.count = last - band.first;
}

}  // namespace

drawn_rows render_screen(const vga_view& view, scale_plan& plan, const uint32_t* colours, uint8_t* out, int w,
                         int h, int pitch)
{
    drawn_rows band{0, 0};
    if (w <= 0 || h <= 0)
        return band;
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    plan_scale(plan, view.width, view.height, picture.w, picture.h);
    const bool in_place =
        plan.drawn && plan.drawn_out == out && plan.drawn_w == w && plan.drawn_h == h && plan.drawn_pitch == pitch;
    const uint32_t border = colours[view.border];  // the border goes through the DAC as a pixel does
    if (!in_place || border != plan.drawn_border) {
        draw_ring(out, w, h, pitch, picture, frame, border);
        add_rows(band, frame.y, frame.h);
    }
    if (picture.w > 0 && mark_changed_rows(plan, view.pixels, colours, !in_place)) {
        for (int y = 0; y < plan.src_h; ++y)
            if (plan.changed_rows[y])
                scale_across(plan, view.pixels + static_cast<size_t>(y) * plan.src_w, colours,
                             plan.scaled_rows.data() + static_cast<size_t>(y) * plan.out_w);
        uint8_t* origin = out + static_cast<ptrdiff_t>(picture.y) * pitch + static_cast<ptrdiff_t>(picture.x) * 4;
        for (int y = 0; y < plan.out_h; ++y) {
            const scale_tap& t = plan.rows[y];
            // An output row is redrawn only if a source row it really uses has changed. Unchanged
            // source rows are still in `scaled_rows` from an earlier frame, so a new row can be
            // blended with an old one.
            if (!plan.changed_rows[t.first] && !(t.weight != 0 && plan.changed_rows[t.second]))
                continue;
            scale_down(plan, y, origin + static_cast<ptrdiff_t>(y) * pitch);
            add_rows(band, picture.y + y, 1);
        }
    }
    remember_drawn(plan, view, colours, out, w, h, pitch, border);
    return band;
}

// On a little-endian machine 0x00RRGGBB already lies in memory as B, G, R, 0, so the input itself
// is returned and `scratch` left alone. Elsewhere the result points into `scratch` and lasts until
// that is next changed.
const uint8_t* pack_bgr0(const uint32_t* pixels, size_t count, std::vector<uint8_t>& scratch)
{
    if constexpr (std::endian::native == std::endian::little)
        return reinterpret_cast<const uint8_t*>(pixels);
    scratch.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        scratch[i * 4] = static_cast<uint8_t>(pixels[i]);
        scratch[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        scratch[i * 4 + 2] = static_cast<uint8_t>(pixels[i] >> 16);
        scratch[i * 4 + 3] = 0;
    }
    return scratch.data();
}
