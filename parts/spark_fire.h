// The spark fire: sparks scattered on one buffer that is risen and averaged every frame.
#pragma once

#include <cstdint>

// 512 sparks of value 255, each at row (r1 mod 190) + 5 and column (r2 mod 310) + 5 from two
// draws of random_number, row first.
void scatter_sparks(uint8_t* frame);

// One frame's drawing: the sparks, then the rise-and-average pass over the whole buffer.
void draw_spark_fire(uint8_t* frame);
