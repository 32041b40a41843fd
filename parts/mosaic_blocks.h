// The mosaic family: whole square blocks of one value each, on a grid anchored at
// (anchor, anchor), each block taking the value of its top-left source pixel.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <cstring>

// The first pixel row of one row of blocks: `blocks` blocks of `size` pixels from column
// anchor on. With the size known at compile time the small sizes vectorise.
template <int size, typename value_of>
inline void fill_block_row(const uint8_t* origins, uint8_t* first, int blocks, value_of value)
{
    for (int b = 0; b < blocks; ++b) {
        const uint8_t v = value(origins[b * size]);
        for (int j = 0; j < size; ++j)
            first[b * size + j] = v;
    }
}

template <typename value_of>
inline void fill_block_row(const uint8_t* origins, uint8_t* first, int blocks, int size, value_of value)
{
    for (int b = 0; b < blocks; ++b) {
        const uint8_t v = value(origins[b * size]);
        for (int j = 0; j < size; ++j)
            first[b * size + j] = v;
    }
}

// Block rows run while they fit in the 200 rows, blocks while they fit in the 320 columns;
// pixels outside whole blocks are not written. size is 1 or more. src and dst are different
// buffers, so building each block row's first row and copying it down gives the same pixels as
// writing block by block.
template <typename value_of>
inline void fill_mosaic(const uint8_t* src, uint8_t* dst, uint8_t size, int anchor, value_of value)
{
    const int blocks = (frame_width - anchor) / size;
    const size_t width = static_cast<size_t>(blocks) * size;
    for (int by = anchor; by <= frame_height - size; by += size) {
        const uint8_t* origins = src + by * frame_width + anchor;
        uint8_t* first = dst + by * frame_width + anchor;
        switch (size) {
        case 1: fill_block_row<1>(origins, first, blocks, value); break;
        case 2: fill_block_row<2>(origins, first, blocks, value); break;
        case 3: fill_block_row<3>(origins, first, blocks, value); break;
        default: fill_block_row(origins, first, blocks, size, value); break;
        }
        for (int row = 1; row < size; ++row)
            std::memcpy(first + row * frame_width, first, width);
    }
}
