// Indexed PNGs of the screen made whole in memory: the capture tool's frames.

#include "screen_png.h"

#include "png_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// libdeflate's fastest level, with the filter chosen for the screens, deflates the show's
// frames 15% smaller than zlib's level 3 with no filter did, in a third of the time.
constexpr int deflate_level = 1;

// Appends `count` rows of the screen from row `first` as PNG stores them, each after its
// filter type: 0, none, or 1, sub (each index less the one on its left, which turns the
// plasmas' ramps of indexes into runs).
void lay_out_rows(const vga_view& view, uint8_t filter, int first, int count, std::vector<uint8_t>* rows)
{
    const size_t w = static_cast<size_t>(view.width);
    size_t at = rows->size();
    rows->resize(at + (w + 1) * static_cast<size_t>(count));
    for (int y = first; y < first + count; ++y, at += w + 1) {
        const uint8_t* pixels = view.pixels + static_cast<size_t>(y) * w;
        uint8_t* row = rows->data() + at;
        row[0] = filter;
        if (filter == 0) {
            std::memcpy(row + 1, pixels, w);
            continue;
        }
        row[1] = pixels[0];
        for (size_t x = 1; x < w; ++x)
            row[x + 1] = static_cast<uint8_t>(pixels[x] - pixels[x - 1]);
    }
}

}  // namespace

uint8_t choose_screen_filter(const vga_view& view)
{
    thread_local std::vector<uint8_t> sample, out;
    size_t sizes[2] = {};
    for (uint8_t filter = 0; filter < 2; ++filter) {
        sample.clear();
        for (int y = 0; y < view.height; y += 128)
            lay_out_rows(view, filter, y, std::min(4, view.height - y), &sample);
        sizes[filter] = deflate_png_rows(sample, deflate_level, &out) ? out.size() : SIZE_MAX;
    }
    return sizes[1] < sizes[0] ? 1 : 0;
}

bool make_screen_image_chunk(const vga_view& view, uint8_t filter, std::vector<uint8_t>* chunk)
{
    thread_local std::vector<uint8_t> rows, deflated;
    rows.clear();
    lay_out_rows(view, filter, 0, view.height, &rows);
    if (!deflate_png_rows(rows, deflate_level, &deflated))
        return false;
    chunk->clear();
    append_png_chunk(chunk, "IDAT", deflated.data(), deflated.size());
    return true;
}

void append_screen_png(const vga_view& view, const std::vector<uint8_t>& image_chunk, std::vector<uint8_t>* bytes)
{
    append_png_start(bytes, view.width, view.height, png_indexed);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = dac_to_8bit(view.dac[i]);
    append_png_chunk(bytes, "PLTE", palette, sizeof palette);
    bytes->insert(bytes->end(), image_chunk.begin(), image_chunk.end());
    append_png_chunk(bytes, "IEND", nullptr, 0);
}

bool encode_screen_png(const vga_view& view, std::vector<uint8_t>* bytes)
{
    std::vector<uint8_t> chunk;
    if (!make_screen_image_chunk(view, choose_screen_filter(view), &chunk))
        return false;
    append_screen_png(view, chunk, bytes);
    return true;
}
