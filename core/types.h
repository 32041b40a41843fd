// The show's shared records: frame buffers, palettes, pictures and embedded resources.
#pragma once

#include <cstdint>

// A frame buffer is a 320x200 image, one palette index a pixel, row-major, top row first,
// allocated with 16 bytes to spare.
constexpr int frame_width = 320;
constexpr int frame_height = 200;
constexpr int frame_pixels = frame_width * frame_height;
constexpr int frame_allocation = frame_pixels + 16;

// The title picture's pixel buffer: 640x480 and 16 bytes to spare.
constexpr int hires_pixels = 640 * 480;
constexpr int hires_allocation = hires_pixels + 16;

// A palette is 256 entries of red, green, blue, each 0..63 (DAC units).
constexpr int palette_bytes = 768;

// A decoded PCX picture: the file's header as it was, its palette in DAC units, and the
// caller's pixel buffer.
struct picture {
    uint8_t header[128];
    uint8_t palette[palette_bytes];
    uint8_t* pixels;
};

// The bytes of one embedded file.
struct resource {
    const uint8_t* data;
    int32_t length;
};
