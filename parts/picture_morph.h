// The per-frame work of the four-picture morph, for the part and its benchmarks.
#pragma once

#include <cstdint>

// Moves each of the 64,000 display bytes one step toward the target's byte at that place.
void step_toward_picture(uint8_t* display, const uint8_t* target);

// The downward blur pass, in place: for rows y = 1..198 top to bottom and columns x = 1..318
// left to right, pixel (x, y + 1) becomes the sum of the eight neighbours of (x, y) shifted
// right by 3, each term read from the buffer as it stands at that moment.
void blur_downward(uint8_t* frame);
