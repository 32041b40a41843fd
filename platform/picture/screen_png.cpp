#include "screen_png.h"

#ifdef DEMO_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// libdeflate's fastest level, with the filter chosen for the screens, deflates the show's
// frames 15% smaller than zlib's level 3 with no filter did, in a third of the time; zlib's own
// fastest level is the fallback.
constexpr int deflate_level = 1;

uint32_t crc_of(const uint8_t* data, size_t size, uint32_t crc)
{
#ifdef DEMO_LIBDEFLATE
    return libdeflate_crc32(crc, data, size);
#else
    return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
#endif
}

void put_u32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// Appends a chunk of `type` whose data are the `size` bytes at `data`.
void append_chunk(std::vector<uint8_t>* bytes, const char* type, const uint8_t* data, size_t size)
{
    const size_t at = bytes->size();
    bytes->resize(at + 12 + size);
    uint8_t* chunk = bytes->data() + at;
    put_u32(chunk, static_cast<uint32_t>(size));
    std::memcpy(chunk + 4, type, 4);
    if (size)
        std::memcpy(chunk + 8, data, size);
    put_u32(chunk + 8 + size, crc_of(chunk + 4, size + 4, 0));
}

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

#ifdef DEMO_LIBDEFLATE
// A thread's compressor, kept for its life: it holds its own tables.
struct thread_compressor {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(deflate_level);
    ~thread_compressor() { libdeflate_free_compressor(compressor); }
};
thread_local thread_compressor local;
#endif

// The zlib stream of `rows` into `out`, which it sizes; false when it cannot be made.
bool deflate_rows(const std::vector<uint8_t>& rows, std::vector<uint8_t>* out)
{
#ifdef DEMO_LIBDEFLATE
    if (!local.compressor)
        return false;
    out->resize(libdeflate_zlib_compress_bound(local.compressor, rows.size()));
    const size_t size = libdeflate_zlib_compress(local.compressor, rows.data(), rows.size(), out->data(), out->size());
    out->resize(size);
    return size != 0;
#else
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    out->resize(size);
    if (compress2(out->data(), &size, rows.data(), static_cast<uLong>(rows.size()), deflate_level) != Z_OK)
        return false;
    out->resize(size);
    return true;
#endif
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
        sizes[filter] = deflate_rows(sample, &out) ? out.size() : SIZE_MAX;
    }
    return sizes[1] < sizes[0] ? 1 : 0;
}

bool make_screen_image_chunk(const vga_view& view, uint8_t filter, std::vector<uint8_t>* chunk)
{
    thread_local std::vector<uint8_t> rows, deflated;
    rows.clear();
    lay_out_rows(view, filter, 0, view.height, &rows);
    if (!deflate_rows(rows, &deflated))        return false;
    chunk->clear();
    append_chunk(chunk, "IDAT", deflated.data(), deflated.size());
    return true;
}

void append_screen_png(const vga_view& view, const std::vector<uint8_t>& image_chunk, std::vector<uint8_t>* bytes)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes->insert(bytes->end(), signature, signature + 8);
    // The size; 8 bits a pixel, indexed colour; deflate, the standard filters, no interlace.
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 3, 0, 0, 0};
    put_u32(header, static_cast<uint32_t>(view.width));
    put_u32(header + 4, static_cast<uint32_t>(view.height));
    append_chunk(bytes, "IHDR", header, sizeof header);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = dac_to_8bit(view.dac[i]);
    append_chunk(bytes, "PLTE", palette, sizeof palette);
    bytes->insert(bytes->end(), image_chunk.begin(), image_chunk.end());
    append_chunk(bytes, "IEND", nullptr, 0);
}

bool encode_screen_png(const vga_view& view, std::vector<uint8_t>* bytes)
{
    std::vector<uint8_t> chunk;
    if (!make_screen_image_chunk(view, choose_screen_filter(view), &chunk))
        return false;
    append_screen_png(view, chunk, bytes);
    return true;
}
