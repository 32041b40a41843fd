// Crisp scaling of the emulated screen: nearest neighbour up to the largest whole multiple
// that fits, then a smooth (bilinear) scale to the final size. Done in one pass: each output
// pixel blends at most two source pixels a direction, and only where the enlarged pixels meet.
#pragma once

#include <cstdint>
#include <vector>

struct scale_tap {
    uint16_t first;   // source index
    uint16_t second;  // source index, the neighbour blended in
    uint16_t weight;  // of the second, 0..256
};

// The taps of one direction: `out` output pixels from `in` source pixels.
std::vector<scale_tap> make_scale_taps(int in, int out);

struct scale_plan {
    int src_w = 0, src_h = 0, out_w = 0, out_h = 0;
    std::vector<scale_tap> columns, rows;
    std::vector<uint32_t> scaled_rows;  // each source row scaled across, src_h * out_w
};

void plan_scale(scale_plan& plan, int src_w, int src_h, int out_w, int out_h);

// The 256 colours the DAC shows, each as 0x00RRGGBB, indexed by pixel value (the pixel
// mask applied).
void make_screen_colours(const struct vga_view& view, uint32_t* colours);

struct screen_rect {
    int x, y, w, h;
};

// Where the picture goes in a w x h output: the largest 4:3 rectangle that fits with the
// overscan border (1/64 of the picture's width) around it, centred.
void fit_screen(int w, int h, screen_rect* picture, screen_rect* frame);

// Draws the border ring and the scaled picture of `view` into a 32-bit output of w x h
// pixels (`pitch` bytes a row); `colours` are the 256 DAC colours as output pixels. What
// lies outside the border is left as it is.
void render_screen(const struct vga_view& view, scale_plan& plan, const uint32_t* colours, uint8_t* out, int w,
                   int h, int pitch);

// Scales palette-indexed pixels through `colours` (32-bit pixels, four 8-bit lanes) into
// `out`, `pitch` bytes a row.
void scale_indexed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out, int pitch);
