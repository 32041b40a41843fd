// The scale's row kernels (scale_kernels.cpp), for scale.cpp: portable code the compiler
// vectorises, and AVX2 where the processor has it.
#pragma once

#include "scale.h"

#include <cstddef>
#include <cstdint>

// (a * (256 - w) + b * w) / 256 in each of n bytes.
void blend_bytes(const uint8_t* a, const uint8_t* b, uint16_t w, uint8_t* out, size_t n);

// The plan's byte shuffles of every four columns, where the processor and the scale allow them.
void plan_shuffles(scale_plan& plan);

// One source row scaled across into `row` (out_w pixels): palette indexes through `colours`,
// or 32-bit pixels as they are when `colours` is null; with the scratch of part `part`.
void scale_across(scale_plan& plan, const uint8_t* src, const uint32_t* colours, uint32_t* row, int part);
