// PNG files of the emulated screen in the browser page (png_file.h): the page makes
// the PNG from the picture and offers it as a download under the file's name. An empty file
// takes the name in the page's own file system, so that the next screenshot takes the next.
#include "png_file.h"

#include "scale.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <vector>

EM_JS(void, page_save_picture, (const char* name, const uint8_t* rgba, int w, int h), {
    Module.page.savePicture(HEAPU8, UTF8ToString(name), rgba, w, h);
});

namespace {

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool save(const char* path, const std::vector<uint32_t>& rgba, int width, int height)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fclose(file);
    page_save_picture(base_name(path), reinterpret_cast<const uint8_t*>(rgba.data()), width, height);
    return true;
}

}  // namespace

bool write_screen_png(const char* path, const vga_view& view, int*)
{
    uint32_t colours[256];
    make_screen_colours(view, colours);
    std::vector<uint32_t> rgba(static_cast<size_t>(view.width) * view.height);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = canvas_colour(colours[view.pixels[i]]);
    return save(path, rgba, view.width, view.height);
}

bool write_rgb_png(const char* path, int width, int height, const uint32_t* pixels, int*)
{
    std::vector<uint32_t> rgba(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = canvas_colour(pixels[i]);
    return save(path, rgba, width, height);
}
