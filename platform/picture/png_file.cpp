// PNG files of the emulated screen written to disk.

#include "png_file.h"

#include "rgb_png.h"
#include "screen_png.h"

#include <cerrno>
#include <cstdio>
#include <vector>

bool write_whole_file(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    // The bytes go out in one write, with no buffer to fill or to size first.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int write_error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!whole)
        errno = write_error;
    return whole && closed;
}

namespace {

// `encoded` false stands for a picture that could not be made (no memory for the compressor).
bool write_png_file(const char* path, bool encoded, const std::vector<uint8_t>& bytes, int* failure)
{
    errno = encoded ? 0 : ENOMEM;
    const bool written = encoded && write_whole_file(path, bytes);
    if (!written && failure)
        *failure = errno;
    return written;
}

}  // namespace

bool write_screen_png(const char* path, const vga_view& view, int* failure)
{
    std::vector<uint8_t> bytes;
    const bool encoded = encode_screen_png(view, &bytes);
    return write_png_file(path, encoded, bytes, failure);
}

bool write_rgb_png(const char* path, int width, int height, const uint32_t* pixels, int* failure)
{
    std::vector<uint8_t> bytes;
    const bool encoded = encode_rgb_png(width, height, pixels, &bytes);
    return write_png_file(path, encoded, bytes, failure);
}
