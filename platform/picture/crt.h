// The picture as a VGA monitor of the time showed it: each scanline a beam whose width follows
// its brightness (thin with dark gaps between dim lines, wide and nearly solid where bright),
// the 320x200 mode double-scanned to 400 lines and the 640x480 title its 480; the fine stripes
// of an aperture grille; and a little glow around bright areas. Lines finer than the output
// can draw (under two pixels a line) are drawn as the plain scale does, the grille and the
// glow kept. Drawn at the window's scale, where it is three times the 320x200 mode or more.
#pragma once

#include "scale.h"

#include <cstdint>
#include <vector>

// Which byte of a 32-bit output pixel holds each colour, and what the fourth byte must hold.
struct pixel_layout {
    int red = 2, green = 1, blue = 0;  // 0x00RRGGBB in memory order: B, G, R, X
    uint32_t opaque = 0;               // ORed into every pixel (the canvas's alpha)
};

struct crt_plan {
    int src_w = 0, src_h = 0, out_w = 0, out_h = 0;
    pixel_layout layout;
    scale_plan scale;                   // the columns' taps, and the rows' where no lines show
    bool lines = false;                 // each scanline drawn, or rows as the plain scale has them
    std::vector<uint16_t> row_a, row_b;  // each output row's beam: c * (a + b * c / 256) / 128
    std::vector<uint16_t> row_source;   // each output row's source row (its line's)
    std::vector<uint16_t> mask;         // each output byte's grille weight, 0..256
    std::vector<uint16_t> above, blurred, glow;  // the glow: what lies above its threshold, blurred down, blurred
    // What each part drawing a band of the rows at once (row_threads.h) works in.
    struct band_rows {
        std::vector<uint32_t> glowing;      // a source row with its glow
        std::vector<uint32_t> across, below, blended;  // a row scaled across, the next one, both mixed
        std::vector<uint16_t> s, t;         // that row through the grille, and times itself / 256
    } bands[most_row_parts];
    int parts = 1;                      // bands of output rows drawn at once, 1..most_row_parts
    rows_drawn_hook on_rows;            // scale.h
};

// Whether a picture `picture_h` rows high is drawn with the CRT look.
bool crt_fits(int picture_h);
void plan_crt(crt_plan& plan, int src_w, int src_h, int out_w, int out_h, const pixel_layout& layout);
// Draws `source` (src_w x src_h 32-bit pixels) as the monitor shows it into the out_w x out_h
// picture at `out`, `pitch` bytes a row.
void draw_crt(crt_plan& plan, const uint32_t* source, uint8_t* out, int pitch);
