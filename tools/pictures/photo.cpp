// Reads the source photographs (PNG, through libpng).

#include "photo.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the program, so read_rgb8 can call it at either stage and needs no failure result of its
// own.
[[noreturn]] void fail(const std::string& path)
{
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
}

// Decodes the file to 8-bit RGB, whatever its colour type.
std::vector<uint8_t> read_rgb8(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        fail(path);
    // Set between the two calls: the first fills in the size and the file's own format, and
    // replacing that format asks the second to convert. PNG_IMAGE_SIZE depends on it too, so the
    // buffer comes after.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the 3 * i indexing in
    // read_png_rgb relies on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        fail(path);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return bytes;
}

}  // namespace

std::string source_path(const char* name) { return std::string(PICTURE_SOURCES) + "/" + name; }

rgb_image read_png_rgb(const std::string& path)
{
    // Dividing by 255 maps byte 51 to 0.2 and byte 255 to exactly 1.
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> bytes = read_rgb8(path, width, height);
    rgb_image out = make_rgb(width, height);
    for (size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = {bytes[3 * i] / 255.0f, bytes[3 * i + 1] / 255.0f, bytes[3 * i + 2] / 255.0f};
    return out;
}

grey_image read_png_grey(const std::string& path)
{
    // The greyscale sources store equal components; green carries the value.
    const rgb_image rgb = read_png_rgb(path);
    grey_image out = make_grey(rgb.width, rgb.height);
    for (size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = rgb.v[i].g;
    return out;
}
