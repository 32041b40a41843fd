// The pieces of PNG files made whole in memory, shared by the indexed screens (screen_png.h)
// and the truecolour pictures (rgb_png.h): the signature with the header, chunks with their
// CRC, and the filtered rows deflated into a zlib stream by libdeflate, the same bytes on
// every system it builds for. Internal to the picture layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The colour types made: 8-bit samples, three a pixel or one index into a palette.
constexpr uint8_t png_truecolour = 2, png_indexed = 3;

// Appends the signature and the header (IHDR) of a width x height picture of `colour_type`,
// 8 bits a sample, deflated, the standard filters, no interlace.
void append_png_start(std::vector<uint8_t>* bytes, int width, int height, uint8_t colour_type);
// Appends a chunk of `type` whose data are the `size` bytes at `data`.
void append_png_chunk(std::vector<uint8_t>* bytes, const char* type, const uint8_t* data, size_t size);
// The zlib stream of `rows` deflated at libdeflate's `level` (1 to 12) into `out`, which it
// sizes; false when it cannot be made (no memory for the compressor).
bool deflate_png_rows(const std::vector<uint8_t>& rows, int level, std::vector<uint8_t>* out);
