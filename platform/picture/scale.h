// Crisp scaling of the emulated screen: nearest neighbour up to the largest whole multiple
// that fits, then a smooth (bilinear) scale to the final size. Done in one pass: each output
// pixel blends at most two source pixels a direction, and only where the enlarged pixels meet.
#pragma once

#include "row_threads.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct scale_tap {
    uint16_t first;   // source index
    uint16_t second;  // source index, the neighbour blended in
    uint16_t weight;  // of the second, 0..256
};

// The taps of one direction: `out` output pixels from `in` source pixels.
std::vector<scale_tap> make_scale_taps(int in, int out);

struct screen_rect {
    int x, y, w, h;
};

// Told of the output rows each part of a drawing drew (first and count, from the picture's
// top), in order from the top as the parts finish, on the drawing's thread while the others
// go on: the window sends them to the display while the rest are drawn.
struct rows_drawn_hook {
    void (*rows)(void* context, int first, int count) = nullptr;
    void* context = nullptr;
};

// A band of output rows: the first and how many.
struct drawn_rows {
    int first, count;
};

// A scale from one source size to one output size, and what the output holds from the last
// render_screen through it, so that the next draws only the rows that changed.
struct scale_plan {
    int src_w = 0, src_h = 0, out_w = 0, out_h = 0;
    std::vector<scale_tap> columns, rows;
    std::vector<uint16_t> column_first;                 // the column taps, for a branch-free loop
    std::vector<uint16_t> column_weights;               // of the second, for each byte of a row
    // Where the processor has AVX2 and every four columns take their pixels from four source
    // pixels or fewer: for each four, the first of them and where each byte comes from.
    bool across_by_shuffle = false;
    std::vector<uint16_t> group_first;
    std::vector<uint8_t> group_bytes;                   // 32 a four: the first taps' bytes in 16-bit lanes
    std::vector<int> home_rows;                         // each source row's output row showing it alone, or -1
    std::vector<uint32_t> scaled_rows;                  // the source rows with no such row scaled across, src_h * out_w
    // One source row through the colours, for each part of the rows drawn at once
    // (row_threads.h): most_row_parts of row_stride pixels.
    std::vector<uint32_t> row_colours;
    size_t row_stride = 0;
    // Each part's own copy of the source row above its band, scaled across (out_w pixels a
    // part): the band above draws that row's place at the same time.
    std::vector<uint32_t> edge_rows;
    int parts = 1;                                      // bands of source rows drawn at once, 1..most_row_parts
    rows_drawn_hook on_rows;                            // none: the caller sends what render_source returns
    // What was drawn last: where, and from which pixels and colours.
    bool drawn = false;
    bool drawn_indexed = true;                          // from palette indexes, or from 32-bit pixels
    const uint8_t* drawn_out = nullptr;
    int drawn_w = 0, drawn_h = 0, drawn_pitch = 0;
    uint32_t drawn_border = 0;
    uint32_t drawn_colours[256] = {};
    std::vector<uint8_t> drawn_pixels;
    std::vector<uint8_t> changed_rows;                  // source rows that differ from the drawn ones
};

void plan_scale(scale_plan& plan, int src_w, int src_h, int out_w, int out_h);

// The output no longer holds what the plan drew there: the next render_screen draws it all.
void forget_drawn(scale_plan& plan);

// The 256 colours the DAC shows, each as 0x00RRGGBB, indexed by pixel value (the pixel
// mask applied).
void make_screen_colours(const struct vga_view& view, uint32_t* colours);
// One of them: the colour of pixel value `value`.
uint32_t screen_colour(const struct vga_view& view, uint8_t value);

// 0x00RRGGBB as the browser's canvas takes a pixel: the bytes R, G, B, A (WebAssembly is
// little-endian).
inline uint32_t canvas_colour(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

// Where the picture goes in a w x h output: the largest 4:3 rectangle that fits with the
// overscan border (1/64 of the picture's width, at least one pixel) around it, centred.
// Both lie inside the output; an output too small for a 4x3 picture with its border gets no
// picture (w and h 0) and the border over all of it.
void fit_screen(int w, int h, screen_rect* picture, screen_rect* frame);

// Draws the border ring and the scaled picture of `view` into a 32-bit output of w x h
// pixels (`pitch` bytes a row); `colours` are the 256 DAC colours as output pixels. What
// lies outside the border is left as it is. When the output still holds what the last call
// with this plan drew (same place, same size), only the rows that changed are drawn again,
// and the ring only when its colour changed. Returns the output rows it wrote to.
drawn_rows render_screen(const struct vga_view& view, scale_plan& plan, const uint32_t* colours, uint8_t* out,
                         int w, int h, int pitch);

// A screen as the scale takes it: palette indexes through 256 colours, or (colours null)
// 32-bit output pixels, such as two frames mixed.
struct screen_source {
    const uint8_t* pixels;
    const uint32_t* colours;
    int width, height;
    uint32_t border;  // the overscan border as an output pixel
};

// render_screen for either kind of source.
drawn_rows render_source(const screen_source& source, scale_plan& plan, uint8_t* out, int w, int h, int pitch);

// The frame `newer` with `older` mixed in by older_weight / 256, each through its own colours,
// as 32-bit pixels: width * height of them into `out`.
void mix_screens(const struct vga_view& older, const uint32_t* older_colours, const struct vga_view& newer,
                 const uint32_t* newer_colours, int older_weight, uint32_t* out);

// Whether two frames may be mixed for blended motion: the same mode, and no palette jump
// between them (a fade's small steps mix; a flash or a cut to other colours shows whole).
bool screens_may_mix(const struct vga_view& older, const struct vga_view& newer);

// One row of 32-bit pixels scaled across by the plan's column taps (out_w pixels into `out`),
// with the scratch of part `part` (0..most_row_parts - 1): parts may scale at once.
void scale_row_across(scale_plan& plan, const uint32_t* row, uint32_t* out, int part = 0);
// a + (b - a) * weight / 256 in each byte of `count` 32-bit pixels.
void blend_rows(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int count);
// The border ring around `picture` out to `frame` (all of `frame` when the picture is empty).
void draw_border_ring(uint8_t* out, int w, int h, int pitch, const screen_rect& picture, const screen_rect& frame,
                      uint32_t colour);

// Scales palette-indexed pixels through `colours` (32-bit pixels, four 8-bit lanes) into
// `out`, `pitch` bytes a row: every row of the plan's output.
void scale_indexed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out, int pitch);
