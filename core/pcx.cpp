// The PCX picture loader: 256-colour, run-length encoded, 8 bits a pixel.

#include "pcx.h"

#include "display.h"
#include "part_frame.h"
#include "resources.h"

#include <cstdio>
#include <cstring>

namespace {

// Every read past the end of the file gives the end-of-file value, which as a byte is 255.
uint8_t read_byte(FILE* file) { return static_cast<uint8_t>(std::fgetc(file)); }

void decode_pixels(FILE* file, uint8_t* pixels, int count)
{
    int p = 0;
    while (p < count) {
        const uint8_t code = read_byte(file);
        if (code < 0xC0) {
            pixels[p++] = code;
            continue;
        }
        const uint8_t value = read_byte(file);
        int run = code - 0xC0;
        if (run > count - p)
            run = count - p;  // a run never passes the last pixel
        std::memset(pixels + p, value, static_cast<size_t>(run));
        p += run;
    }
}

// The palette is the last 768 bytes of the file; bytes the file does not have read as 255.
void read_palette(FILE* file, uint8_t* palette)
{
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0)
        size = 0;
    const long missing = size < palette_bytes ? palette_bytes - size : 0;
    std::fseek(file, size - (palette_bytes - missing), SEEK_SET);
    for (int i = 0; i < palette_bytes; ++i) {
        const uint8_t value = i < missing ? 0xFF : read_byte(file);
        palette[i] = static_cast<uint8_t>(value >> 2);
    }
}

void load(const char* file_name, picture& pic, int program_palette, int pixel_count)
{
    FILE* file = std::fopen(file_name, "rb");
    if (!file)
        fail_swap_file("Error opening swapfile.");
    decode_pcx(file, pic, pixel_count);
    std::fclose(file);
    if (program_palette != 0)
        set_picture_palette(pic);
}

}  // namespace

void decode_pcx(FILE* file, picture& pic, int pixel_count)
{
    for (int i = 0; i < 128; ++i)
        pic.header[i] = read_byte(file);
    decode_pixels(file, pic.pixels, pixel_count);
    read_palette(file, pic.palette);
}

void load_pcx(const char* file_name, picture& pic, int program_palette)
{
    load(file_name, pic, program_palette, frame_pixels);
}

void load_pcx_hires(const char* file_name, picture& pic, int program_palette)
{
    load(file_name, pic, program_palette, hires_pixels);
}
