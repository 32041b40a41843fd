#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

struct png_writer {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int failure = 0;  // errno of the first failed write, flush or close
};

// libpng's failures end the write through its setjmp without a word on standard error: the
// caller says what failed, once, where its user sees it.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

void write_to_file(png_structp png, png_bytep data, png_size_t length)
{
    auto* w = static_cast<png_writer*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, w->file) != length) {
        w->failure = errno;
        png_error(png, "write");
    }
}

void flush_file(png_structp png)
{
    auto* w = static_cast<png_writer*>(png_get_io_ptr(png));
    if (std::fflush(w->file) != 0) {
        w->failure = errno;
        png_error(png, "flush");
    }
}

bool open_png(png_writer& w, const char* path, int* failure)
{
    w.file = std::fopen(path, "wb");
    if (!w.file) {
        if (failure)
            *failure = errno;
        return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    w.info = png_create_info_struct(w.png);
    png_set_write_fn(w.png, &w, write_to_file, flush_file);
    return true;
}

bool close_png(png_writer& w, bool ok, int* failure)
{
    png_destroy_write_struct(&w.png, &w.info);
    errno = 0;
    const bool closed = std::fclose(w.file) == 0;
    if (!closed && w.failure == 0)
        w.failure = errno;
    if ((!ok || !closed) && failure)
        *failure = w.failure;
    return ok && closed;
}

// Writes the image of `view` through a libpng writer whose output is set up.
void write_screen(png_structp png, png_infop info, const vga_view& view)
{
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i].red = dac_to_8bit(view.dac[i * 3]);
        palette[i].green = dac_to_8bit(view.dac[i * 3 + 1]);
        palette[i].blue = dac_to_8bit(view.dac[i * 3 + 2]);
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < view.height; ++y)
        png_write_row(png, view.pixels + static_cast<size_t>(y) * view.width);
    png_write_end(png, nullptr);
}

}  // namespace

bool write_screen_png(const char* path, const vga_view& view, int* failure)
{
    png_writer w;
    if (!open_png(w, path, failure))
        return false;
    if (setjmp(png_jmpbuf(w.png)))
        return close_png(w, false, failure);
    write_screen(w.png, w.info, view);
    return close_png(w, true, failure);
}

bool write_rgb_png(const char* path, int width, int height, const uint32_t* pixels, int* failure)
{
    // Made before the setjmp: a failure jumps back over everything made after it.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    png_writer w;
    if (!open_png(w, path, failure))
        return false;
    if (setjmp(png_jmpbuf(w.png)))
        return close_png(w, false, failure);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, nullptr);
    return close_png(w, true, failure);
}
