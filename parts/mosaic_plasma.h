// The mosaic plasma: a plasma whose centred inset is redrawn in square blocks whose size
// bounces between 1 and 32.
#pragma once

#include "core/kernels.h"

#include <cstdint>

// Blocks of size x size from (16, 16) on, each the value of its top-left pixel of src.
void mosaic(const uint8_t* src, uint8_t* dst, uint8_t size);

// One frame's drawing: the plasma into plasma (phases advanced), the mosaic of it at
// block_size into mosaic_buffer, and the inset (32, 32)..(287, 167) copied back.
void draw_mosaic_plasma(uint8_t* plasma, uint8_t* mosaic_buffer, plasma_phases& phases, uint8_t block_size,
                        const uint8_t* wave);
