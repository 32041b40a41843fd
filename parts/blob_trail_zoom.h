// The blob trail zoom: a circling square fed into a two-fold zoom of the screen's centre.
#pragma once

#include <cstdint>

// Adds 1 (mod 256) to the 32x32 pixels from corner on: 32 rows of 320-byte lines.
void add_square(uint8_t* corner);

// dst(X, Y) = src(80 + X / 2, 50 + Y / 2): the centre 160x100 of src doubled to fill dst.
void zoom_centre(const uint8_t* src, uint8_t* dst);

// The square's corner at angle, sine and cosine in double precision, truncated.
void place_square(float angle, int& x, int& y);

// One step's drawing up to the zoom: the square's corner from angle and the angle's step
// (kept in single precision), the square added to work, work zoomed into zoom.
void draw_blob_trail(uint8_t* work, uint8_t* zoom, float& angle);
