// Rectangle operations between 320-pixel-wide byte images: copy, transparent, add, or and subtract.

#include "blit.h"

#include <cstddef>

namespace {

// Row by row, left to right: each destination byte is written right after its source byte
// is read, which matters only when the rectangles overlap in one buffer.
template <typename combine>
void blit(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy, const uint8_t* src,
          uint8_t* dst, combine op)
{
    // Both corners are inclusive, so 0 to 79 gives 80. The signed type makes reversed corners give
    // zero or less, and the loops then do nothing.
    const ptrdiff_t width = static_cast<ptrdiff_t>(x1) - x0 + 1;
    const ptrdiff_t height = static_cast<ptrdiff_t>(y1) - y0 + 1;
    for (ptrdiff_t i = 0; i < height; ++i) {
        const uint8_t* s = src + (static_cast<ptrdiff_t>(y0) + i) * 320 + x0;
        // Signed arithmetic lets the origin be negative: dx -1 with dy 1 starts at offset 319, the
        // last pixel of row 0.
        uint8_t* d = dst + (static_cast<ptrdiff_t>(dy) + i) * 320 + dx;
        for (ptrdiff_t j = 0; j < width; ++j)
            d[j] = op(d[j], s[j]);
    }
}

}  // namespace

void blit_transparent(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
                      const uint8_t* src, uint8_t* dst)
{
    // A source byte of 0 leaves the destination as it was.
    blit(x0, y0, x1, y1, dx, dy, src, dst, [](uint8_t d, uint8_t s) { return s != 0 ? s : d; });
}

void blit_copy(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy, const uint8_t* src,
               uint8_t* dst)
{
    blit(x0, y0, x1, y1, dx, dy, src, dst, [](uint8_t, uint8_t s) { return s; });
}

void blit_add(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy, const uint8_t* src,
              uint8_t* dst)
{
    // The sum wraps modulo 256, so 250 + 10 gives 4; blit_sub with the same source bytes turns 4
    // back into 250.
    blit(x0, y0, x1, y1, dx, dy, src, dst, [](uint8_t d, uint8_t s) { return static_cast<uint8_t>(d + s); });
}

void blit_or(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy, const uint8_t* src,
             uint8_t* dst)
{
    blit(x0, y0, x1, y1, dx, dy, src, dst, [](uint8_t d, uint8_t s) { return static_cast<uint8_t>(d | s); });
}

void blit_sub(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy, const uint8_t* src,
              uint8_t* dst)
{
    blit(x0, y0, x1, y1, dx, dy, src, dst, [](uint8_t d, uint8_t s) { return static_cast<uint8_t>(d - s); });
}
