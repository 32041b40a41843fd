// The status overlay: a few short lines of the port's state (platform/keys/port_status.h)
// drawn by the platform over the finished picture, in the window and the browser page alike,
// never into the show's frames, the screenshots or the capture tool's files. A small dark
// panel with a light outline at the top left of the picture, its letters a dot font of the show's era enlarged by
// whole multiples with the picture's size, so they stay crisp.
#pragma once

#include "scale.h"

#include <cstdint>
#include <vector>

struct status_image {
    int x = 0, y = 0, w = 0, h = 0;  // where it goes in the output; w 0: nothing to draw
    std::vector<uint32_t> pixels;    // w * h, 0xAARRGGBB, alpha not premultiplied
};

// Lays out and draws `count` lines (printable ASCII; anything else, a UTF-8 character whole,
// shows as '?') for an output whose picture lies at `picture`; a line wider than the picture
// goes on in the next, indented.
void render_status(const char* const* lines, int count, const screen_rect& picture, status_image* image);

// Blends the image over 32-bit pixels 0x00RRGGBB of an output of out_w x out_h, `pitch` bytes
// a row; what lies outside the output is left out.
void blend_status(const status_image& image, uint8_t* out, int out_w, int out_h, int pitch);

// The overlay's letters for other panels over the picture (the timeline bar): the size of a
// dot for `picture`, and `text` drawn with its shadow, its top left at x, y of `image`.
int status_dot_size(const screen_rect& picture);
void draw_status_text(status_image* image, const char* text, int x, int y, int dot);
