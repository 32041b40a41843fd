// The mosaic family: whole square blocks of one value each, on a grid anchored at
// (anchor, anchor), each block taking the value of its top-left source pixel.
#pragma once

#include "core/types.h"

#include <cstdint>
#include <cstring>

// Block rows run while they fit in the 200 rows, blocks while they fit in the 320 columns;
// pixels outside whole blocks are not written. size is 1 or more. src and dst are different
// buffers, so building each block row's first row and copying it down gives the same pixels as
// writing block by block.
template <typename value_of>
inline void fill_mosaic(const uint8_t* src, uint8_t* dst, uint8_t size, int anchor, value_of value)
{
    for (int by = anchor; by <= frame_height - size; by += size) {
        const uint8_t* origins = src + by * frame_width;
        uint8_t* first = dst + by * frame_width;
        int end = anchor;
        for (int bx = anchor; bx <= frame_width - size; bx += size) {
            const uint8_t v = value(origins[bx]);
            for (int j = 0; j < size; ++j)
                first[bx + j] = v;
            end = bx + size;
        }
        for (int row = 1; row < size; ++row)
            std::memcpy(first + row * frame_width + anchor, first + anchor, static_cast<size_t>(end - anchor));
    }
}
