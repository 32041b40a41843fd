// Small pieces of computation several parts share: the wave table, the four-wave plasma,
// the ramp palette, the program's pseudo-random source and the rise-and-average pass.
#pragma once

#include <cstdint>

// Entry i = trunc(32 * (1 + sin(k * i * P / 256))), P = 3.1415926535898; values 0..64.
void build_wave_table(uint8_t* table, int k);

// The four phases of a plasma, each wrapping modulo 256; all 0 when a part starts.
struct plasma_phases {
    uint8_t a = 0, b = 0, c = 0, d = 0;
};

// Pixel (x, y) = (W[a + ra*y] + W[b + rb*y] + W[c + x] + W[d + 2x]) mod 256 AND mask, every
// index mod 256; then the phases advance: a += 1, b -= 2, c += 3, d -= 4.
void draw_plasma(uint8_t* frame, plasma_phases& phases, int ra, int rb, uint8_t mask, const uint8_t* wave);

// Black to blue, blue to cyan, cyan to red, red to black: four runs of 64 entries.
void build_ramp_palette(uint8_t* palette);

// state = state * 1103515245 + 12345 (mod 2^32), starting from 1; returns bits 16..30.
int random_number();
// The generator from its first value again, as at the program's start.
void reset_random_numbers();

// Pixel (x, y - 1) becomes the average of the four neighbours of (x, y), for rows 1..198 and
// columns 1..318, every value from the buffer as it stood before the pass.
void rise_and_average(uint8_t* frame);
