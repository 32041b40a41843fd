// The show's sixteen picture files and what each using part requires of them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A picture as the show's loader decodes it, with the file's own 8-bit palette beside the
// loader's DAC units.
struct decoded_picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t dac[768] = {};
    uint8_t palette8[768] = {};

    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct picture_row {
    const char* path;             // from the source tree's top
    int width;
    int height;
    bool trailing_run;            // the run C5h 00h between the pixel data and the marker
    void (*check)(const decoded_picture&);  // the properties, as gtest assertions
};

extern const std::vector<picture_row> picture_rows;

// Names a row by its file in gtest's messages.
void PrintTo(const picture_row& row, std::ostream* out);

std::vector<uint8_t> read_file(const std::string& path);
decoded_picture decode_with_show_loader(const picture_row& row);
