// Writes 256-colour PCX files (version 5, run-length encoded, 8 bits a pixel, one plane).
#pragma once

#include <cstdint>
#include <vector>

struct pcx_image {
    int width = 320;
    int height = 200;
    std::vector<uint8_t> pixels;   // width * height palette indexes, row-major, top row first
    uint8_t palette[768] = {};     // red, green, blue of each entry, 8 bits each
    bool trailing_run = false;     // append the run C5h 00h after the pixel data, before the marker
};

// Encodes the image. Runs never cross the end of a scan line, as common encoders do.
std::vector<uint8_t> encode_pcx(const pcx_image& image);

// Writes the encoded image to a file; returns false when the file cannot be written completely.
bool write_pcx_file(const char* path, const pcx_image& image);
