// The per-frame work of the final blur-out, for the part and its benchmarks.
#pragma once

#include <cstdint>

// The blur pass, in place: for rows y = 1..198 top to bottom and columns x = 1..318 left to
// right, pixel (x, y) becomes the sum of its eight neighbours shifted right by 3, each term
// read from the buffer as it stands at that moment (the left and upper neighbours already
// rewritten).
void blur_in_place(uint8_t* frame);
