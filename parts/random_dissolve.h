// The dissolves of the random-pixel part, for the part and its benchmarks.
#pragma once

#include <cstdint>

// Writes 524,288 randomly placed pixels of `pixels` to `screen`, spread over 96 retraces.
void dissolve_in(const uint8_t* pixels, uint8_t* screen);
// The same with pixels of colour 0.
void dissolve_out(uint8_t* screen);
