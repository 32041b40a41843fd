// The double-mosaic plasma: a plasma with a ring of 2x2 blocks in the palette's upper half
// and inside it a rectangle of 3x3 blocks back in the lower half.
#pragma once

#include "core/kernels.h"

#include <cstdint>

// Blocks from (16, 16) on, each its top-left source pixel with bit 7 set.
void mosaic_high(const uint8_t* src, uint8_t* dst, uint8_t size);
// Blocks from (64, 64) on, each its top-left source pixel with bit 7 clear.
void mosaic_inner_low(const uint8_t* src, uint8_t* dst, uint8_t size);

// One frame's drawing: the plasma into plasma (phases advanced), the 2x2 ring over
// (32, 32)..(287, 167), then the 3x3 rectangle over (64, 64)..(255, 135) sampled from it.
void draw_double_mosaic(uint8_t* plasma, uint8_t* mosaic_buffer, plasma_phases& phases, const uint8_t* wave);
