#include "scale.h"

#include "vga.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Blends two pixels lane by lane: (a * (256 - w) + b * w) / 256 in each 8-bit lane.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
    const uint32_t ag = ((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

}  // namespace

std::vector<scale_tap> make_scale_taps(int in, int out)
{
    const int k = std::max(1, out / in);  // the whole multiple the pixels are first enlarged by
    const int sharp = in * k;
    std::vector<scale_tap> taps(static_cast<size_t>(out));
    for (int x = 0; x < out; ++x) {
        // The output pixel's centre on the enlarged image, in 1/256 of its pixels.
        const int64_t u = ((2 * int64_t{x} + 1) * sharp * 256) / (2 * int64_t{out}) - 128;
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
    if (plan.src_w == src_w && plan.src_h == src_h && plan.out_w == out_w && plan.out_h == out_h)
        return;
    plan.src_w = src_w;
    plan.src_h = src_h;
    plan.out_w = out_w;
    plan.out_h = out_h;
    plan.columns = make_scale_taps(src_w, out_w);
    plan.rows = make_scale_taps(src_h, out_h);
    plan.scaled_rows.assign(static_cast<size_t>(src_h) * out_w, 0);
}

void scale_indexed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out, int pitch)
{
    const int w = plan.out_w;
    for (int y = 0; y < plan.src_h; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * plan.src_w;
        uint32_t* row = plan.scaled_rows.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const scale_tap& t = plan.columns[x];
            const uint32_t a = colours[src[t.first]];
            row[x] = t.weight == 0 ? a : blend(a, colours[src[t.second]], t.weight);
        }
    }
    for (int y = 0; y < plan.out_h; ++y) {
        const scale_tap& t = plan.rows[y];
        uint32_t* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * pitch);
        const uint32_t* a = plan.scaled_rows.data() + static_cast<size_t>(t.first) * w;
        if (t.weight == 0) {
            std::memcpy(dst, a, static_cast<size_t>(w) * 4);
            continue;
        }
        const uint32_t* b = plan.scaled_rows.data() + static_cast<size_t>(t.second) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = blend(a[x], b[x], t.weight);
    }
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
    const int by_width = static_cast<int>(w / (1.0 + 2.0 / 64));
    const int by_height = static_cast<int>(h / (0.75 + 2.0 / 64));
    const int pw = std::max(4, std::min(by_width, by_height));
    const int ph = pw * 3 / 4;
    const int b = std::max(1, pw / 64);
    *picture = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    *frame = {picture->x - b, picture->y - b, pw + 2 * b, ph + 2 * b};
}

namespace {

void fill(uint8_t* out, int pitch, const screen_rect& r, uint32_t colour)
{
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * pitch);
        std::fill(row + r.x, row + r.x + r.w, colour);
    }
}

}  // namespace

void render_screen(const vga_view& view, scale_plan& plan, const uint32_t* colours, uint8_t* out, int w, int h,
                   int pitch)
{
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    const uint32_t border = colours[view.border];  // the border goes through the DAC as a pixel does
    const screen_rect ring[4] = {{frame.x, frame.y, frame.w, picture.y - frame.y},
                                 {frame.x, picture.y + picture.h, frame.w, frame.y + frame.h - picture.y - picture.h},
                                 {frame.x, picture.y, picture.x - frame.x, picture.h},
                                 {picture.x + picture.w, picture.y, frame.x + frame.w - picture.x - picture.w,
                                  picture.h}};
    for (const screen_rect& r : ring)
        fill(out, pitch, r, border);
    plan_scale(plan, view.width, view.height, picture.w, picture.h);
    scale_indexed(plan, view.pixels, colours, out + static_cast<ptrdiff_t>(picture.y) * pitch + picture.x * 4, pitch);
}
