// The pieces of PNG files made whole in memory: signature, chunks, CRCs and deflated data.

#include "png_bytes.h"

#include <libdeflate.h>

#include <cstring>

namespace {

void put_u32(uint8_t* at, uint32_t value)
{
    // Highest byte first, as PNG stores numbers: 320 becomes 0, 0, 1, 64.
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// A thread's compressors, one a level, each made when first used and kept for the thread's
// life: they hold their own tables, which are costly to make for every picture.
struct thread_compressors {
    libdeflate_compressor* at_level[13] = {};
    ~thread_compressors()
    {
        for (libdeflate_compressor* compressor : at_level)
            libdeflate_free_compressor(compressor);
    }
};
thread_local thread_compressors local;

}  // namespace

void append_png_start(std::vector<uint8_t>* bytes, int width, int height, uint8_t colour_type)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes->insert(bytes->end(), signature, signature + 8);
    uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, colour_type, 0, 0, 0};
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header + 4, static_cast<uint32_t>(height));
    append_png_chunk(bytes, "IHDR", header, sizeof header);
}

void append_png_chunk(std::vector<uint8_t>* bytes, const char* type, const uint8_t* data, size_t size)
{
    const size_t at = bytes->size();
    // The 12 extra bytes are length, type and CRC, 4 each. Growing may move the buffer, so `data`
    // must not point into `bytes`.
    bytes->resize(at + 12 + size);
    uint8_t* chunk = bytes->data() + at;
    put_u32(chunk, static_cast<uint32_t>(size));
    std::memcpy(chunk + 4, type, 4);
    if (size)
        std::memcpy(chunk + 8, data, size);
    // The CRC covers type and data but not the length.
    put_u32(chunk + 8 + size, libdeflate_crc32(0, chunk + 4, size + 4));
}

bool deflate_png_rows(const std::vector<uint8_t>& rows, int level, std::vector<uint8_t>* out)
{
    // `level` indexes the table unchecked, so it must lie within 0 to 12.
    libdeflate_compressor*& compressor = local.at_level[level];
    if (!compressor)
        compressor = libdeflate_alloc_compressor(level);
    if (!compressor)
        return false;
    // Sized for the worst case, then cut to the bytes written.
    out->resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const size_t size = libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out->data(), out->size());
    out->resize(size);
    return size != 0;
}
