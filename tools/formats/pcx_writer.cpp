// Writes 256-colour PCX files (version 5, run-length encoded, 8 bits a pixel, one plane).

#include "pcx_writer.h"

#include <cstdio>

namespace {

// Stores the low byte first over bytes already in the buffer, so both positions must exist
// beforehand.
void put16(std::vector<uint8_t>& out, size_t at, int value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void encode_line(std::vector<uint8_t>& out, const uint8_t* line, int width)
{
    int x = 0;
    while (x < width) {
        const uint8_t value = line[x];
        int run = 1;
        // The count shares its byte with the two top bits that mark a run, so six bits remain and
        // 63 is the limit: 100 pixels of value 5 become FFh 05h E5h 05h, runs of 63 and 37.
        while (x + run < width && run < 63 && line[x + run] == value)
            ++run;
        // A single pixel below C0h needs no run code; everything else does.
        if (run == 1 && value < 0xC0) {
            out.push_back(value);
        } else {
            out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(value);
        }
        x += run;
    }
}

}  // namespace

std::vector<uint8_t> encode_pcx(const pcx_image& image)
{
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // The header holds the last column and row, not the size: a width of 320 is stored as 319.
    put16(out, 8, image.width - 1);
    put16(out, 10, image.height - 1);
    put16(out, 12, 72);
    put16(out, 14, 72);
    out[65] = 1;
    put16(out, 66, image.width);
    put16(out, 68, 1);
    put16(out, 70, image.width);
    put16(out, 72, image.height);

    for (int y = 0; y < image.height; ++y)
        encode_line(out, image.pixels.data() + static_cast<size_t>(y) * image.width, image.width);
    if (image.trailing_run) {
        out.push_back(0xC5);
        out.push_back(0x00);
    }
    // The marker and 768 palette bytes must end the file, since readers look for the marker 769
    // bytes before the end.
    out.push_back(0x0C);
    out.insert(out.end(), image.palette, image.palette + 768);
    return out;
}

bool write_pcx_file(const char* path, const pcx_image& image)
{
    const std::vector<uint8_t> bytes = encode_pcx(image);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first so that it also happens after a short write.
    return std::fclose(file) == 0 && written;
}
