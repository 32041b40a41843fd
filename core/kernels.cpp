// Small pieces of computation several parts share: the wave table, the plasma, the random numbers.

#include "kernels.h"

#include "types.h"

#include <cmath>
#include <cstring>

void build_wave_table(uint8_t* table, int k)
{
    const double p = 3.1415926535898;  // the show's own value of pi, not the full-precision one
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(static_cast<int>(32.0 * (1.0 + std::sin(k * i * p / 256.0))));
}

void draw_plasma(uint8_t* frame, plasma_phases& phases, int ra, int rb, uint8_t mask, const uint8_t* wave)
{
    // The two column terms are the same for every row: sum them once a frame, so each row is
    // a plain byte addition the compiler can vectorise.
    uint8_t columns[frame_width];
    for (int x = 0; x < frame_width; ++x)
        columns[x] = static_cast<uint8_t>(wave[(phases.c + x) & 0xFF] + wave[(phases.d + 2 * x) & 0xFF]);
    for (int y = 0; y < frame_height; ++y) {
        const uint8_t rows = static_cast<uint8_t>(wave[(phases.a + ra * y) & 0xFF] + wave[(phases.b + rb * y) & 0xFF]);
        uint8_t* out = frame + y * frame_width;
        for (int x = 0; x < frame_width; ++x)
            out[x] = static_cast<uint8_t>((rows + columns[x]) & mask);
    }
    phases.a = static_cast<uint8_t>(phases.a + 1);
    phases.b = static_cast<uint8_t>(phases.b - 2);
    phases.c = static_cast<uint8_t>(phases.c + 3);
    phases.d = static_cast<uint8_t>(phases.d - 4);
}

void build_ramp_palette(uint8_t* palette)
{
    for (int i = 0; i < 256; ++i) {
        uint8_t* e = palette + i * 3;
        if (i < 64) {
            e[0] = 0; e[1] = 0; e[2] = static_cast<uint8_t>(i);
        } else if (i < 128) {
            e[0] = 0; e[1] = static_cast<uint8_t>(i - 64); e[2] = 63;
        } else if (i < 192) {
            e[0] = static_cast<uint8_t>(i - 128); e[1] = static_cast<uint8_t>(191 - i); e[2] = static_cast<uint8_t>(191 - i);
        } else {
            e[0] = static_cast<uint8_t>(255 - i); e[1] = 0; e[2] = 0;
        }
    }
}

namespace {
uint32_t random_state = 1;
}

void reset_random_numbers() { random_state = 1; }

int random_number()
{
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

void rise_and_average(uint8_t* frame)
{
    // Row y - 1 is rewritten from rows y - 1, y and y + 1. Going top to bottom, those rows
    // still hold their values from before the pass, and each new pixel depends only on the
    // old pixel at its own place in row y - 1, so a whole row can be computed at once.
    for (int y = 1; y < frame_height - 1; ++y) {
        uint8_t* __restrict above = frame + (y - 1) * frame_width;
        const uint8_t* row = frame + y * frame_width;
        const uint8_t* below = frame + (y + 1) * frame_width;
        uint8_t result[frame_width];
        for (int x = 1; x < frame_width - 1; ++x)
            result[x] = static_cast<uint8_t>((row[x - 1] + row[x + 1] + above[x] + below[x]) >> 2);
        std::memcpy(above + 1, result + 1, frame_width - 2);
    }
}
