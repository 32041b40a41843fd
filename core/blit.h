// Rectangle operations between 320-pixel-wide byte images. Corners are inclusive, the
// destination origin may be negative; addresses are flat, with no clipping, so a row that
// reaches past column 319 continues in the next row.
#pragma once

#include <cstdint>

void blit_transparent(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
                      const uint8_t* src, uint8_t* dst);
void blit_copy(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
               const uint8_t* src, uint8_t* dst);
void blit_add(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
              const uint8_t* src, uint8_t* dst);
void blit_or(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
             const uint8_t* src, uint8_t* dst);
void blit_sub(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, int32_t dx, int32_t dy,
              const uint8_t* src, uint8_t* dst);
