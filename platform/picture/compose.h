// What a display refresh shows and how it is drawn: a frame, or for blended motion a frame
// with the one before it mixed in, scaled crisply to 4:3 inside its border. The window's
// framebuffer, its screenshots and the browser page draw through here.
#pragma once

#include "crt.h"
#include "scale.h"

#include "platform/machine/vga_view.h"

#include <cstdint>
#include <vector>

struct shown_picture {
    vga_view frame{};       // the frame (the newer of two mixed)
    vga_view older{};       // the frame before it, mixed in by older_weight / 256
    int older_weight = 0;   // 0: the frame alone
    bool crt = false;       // as a CRT monitor shows it, where the picture is large enough
    // The gentle mode's picture (platform/picture/gentle.h), 0x00RRGGBB a pixel, frame.width by
    // frame.height: shown in place of the frame and the one mixed in (the border is the frame's).
    const uint32_t* softened = nullptr;
};

// What the output holds from the last draw through it, and the scratch the mixing needs.
struct compose_plan {
    scale_plan scale;
    crt_plan crt;
    std::vector<uint32_t> mixed;  // two frames mixed, or one through its colours: a 32-bit pixel a pixel
};

// The 256 colours of a frame as output pixels: 0x00RRGGBB through `map` (null: as they are).
using map_colour = uint32_t (*)(uint32_t rgb, const void* context);
struct colour_map {
    map_colour map = nullptr;
    const void* context = nullptr;
    pixel_layout layout;  // where the mapped colours' bytes lie, for the CRT's grille
};
void make_output_colours(const vga_view& view, const colour_map& map, uint32_t* colours);

// The picture of `shown` as 0x00RRGGBB pixels, frame.width by frame.height of them: the frame
// through its colours, two frames mixed, or the gentle mode's picture.
void make_shown_pixels(const shown_picture& shown, uint32_t* out);

// Whether `shown` is drawn with the CRT look in a picture `picture_h` rows high.
bool draws_as_crt(const shown_picture& shown, int picture_h);
// The picture alone with the CRT look, w x h pixels at `out`.
void draw_crt_picture(const shown_picture& shown, const colour_map& map, compose_plan& plan, uint8_t* out, int w,
                      int h, int pitch);

// Draws `shown` into a 32-bit output of w x h pixels (`pitch` bytes a row) with render_screen's
// rules: only what changed since the last draw through `plan`. Returns the rows written to.
drawn_rows draw_shown(const shown_picture& shown, const colour_map& map, compose_plan& plan, uint8_t* out, int w,
                      int h, int pitch);
