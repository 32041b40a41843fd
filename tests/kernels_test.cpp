// The shared kernels: wave tables, the plasma, the ramp palette, random numbers and the
// rise-and-average pass.
#include "core/kernels.h"
#include "core/types.h"

#include <gtest/gtest.h>

#include <vector>

TEST(kernels, wave_table_entries)
{
    struct entry {
        int k, i, value;
    };
    // Entry 128 of the k = 2 table is 31: sin of the show's P is slightly below zero.
    for (const entry& e : {entry{2, 0, 32}, entry{2, 64, 64}, entry{2, 128, 31}, entry{2, 192, 0},
                           entry{4, 0, 32}, entry{4, 64, 31}, entry{4, 128, 32}, entry{4, 192, 31}}) {
        uint8_t table[256];
        build_wave_table(table, e.k);
        EXPECT_EQ(table[e.i], e.value) << "k " << e.k << " entry " << e.i;
    }
    uint8_t two[256], four[256];
    build_wave_table(two, 2);
    build_wave_table(four, 4);
    // The k = 4 wave runs twice as fast, so its entry i is entry 2i of the k = 2 table, wrapped at
    // 256: entry 192 is entry 384 - 256 = 128, and both are 31.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(four[i], two[(2 * i) % 256]);
}

TEST(kernels, plasma_first_frames)
{
    struct settings {
        int ra, rb;
        uint8_t mask;
        int k;
        int x, y, value;
    };
    // The case (32, 0) adds entries 0, 0, 32 and 64, which is 32 + 32 + 54 + 64 = 182, cut to 54
    // by the mask 0x7F. The first case at (0, 32) gives 31 + 32 + 32 + 32 = 127; rounding entry
    // 128 up to 32 would make it 128, masked to 0.
    const settings cases[] = {
        {4, 8, 0x7F, 2, 0, 0, 0},   {4, 8, 0x7F, 2, 1, 0, 1},  {4, 8, 0x7F, 2, 32, 0, 54},
        {4, 8, 0x7F, 2, 0, 16, 31}, {4, 8, 0x7F, 2, 0, 32, 127}, {3, 4, 0x7F, 2, 0, 32, 21},
        {3, 4, 0x2F, 4, 1, 0, 4},   {3, 4, 0x2F, 4, 0, 1, 10}, {3, 4, 0x2F, 4, 0, 16, 5},
        {3, 4, 0x2F, 4, 0, 32, 32}, {3, 4, 0x7F, 2, 32, 32, 75}, {3, 4, 0x7F, 2, 288, 168, 24},
    };
    for (const settings& c : cases) {
        uint8_t wave[256];
        build_wave_table(wave, c.k);
        std::vector<uint8_t> frame(frame_allocation);
        plasma_phases phases;
        draw_plasma(frame.data(), phases, c.ra, c.rb, c.mask, wave);
        EXPECT_EQ(frame[c.y * 320 + c.x], c.value) << "ra " << c.ra << " at " << c.x << "," << c.y;
        // The phases start anew for each case and move by +1, -2, +3 and -4 modulo 256, hence 254
        // and 252.
        EXPECT_EQ(phases.a, 1);
        EXPECT_EQ(phases.b, 254);
        EXPECT_EQ(phases.c, 3);
        EXPECT_EQ(phases.d, 252);
    }
}

TEST(kernels, ramp_palette_runs)
{
    uint8_t p[768];
    build_ramp_palette(p);
    // Entry i takes bytes 3i to 3i + 2, each a 6-bit level from 0 to 63.
    auto entry = [&](int i) { return std::vector<int>{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; };
    EXPECT_EQ(entry(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(entry(63), (std::vector<int>{0, 0, 63}));
    EXPECT_EQ(entry(100), (std::vector<int>{0, 36, 63}));
    EXPECT_EQ(entry(128), (std::vector<int>{0, 63, 63}));
    EXPECT_EQ(entry(191), (std::vector<int>{63, 0, 0}));
    EXPECT_EQ(entry(192), (std::vector<int>{63, 0, 0}));
    EXPECT_EQ(entry(255), (std::vector<int>{0, 0, 0}));
}

// Passes only if nothing earlier in the same process has drawn a number; a repeat within the
// process would go on from the seventh. The first value is (1 * 1103515245 + 12345) >> 16 = 16838.
TEST(kernels, random_numbers_from_the_start_state)
{
    // The first user of the generator in a process sees its program-start state.
    const int expected[6] = {16838, 5758, 10113, 17515, 31051, 5627};
    for (int value : expected)
        EXPECT_EQ(random_number(), value);
}

TEST(kernels, rise_and_average_moves_a_spark_up_and_spreads_it)
{
    std::vector<uint8_t> frame(frame_allocation, 0);
    frame[100 * 320 + 50] = 255;
    rise_and_average(frame.data());
    auto at = [&](int x, int y) { return frame[y * 320 + x]; };
    // A pixel's new value is the average of the four neighbours of the pixel below it. The lone
    // spark is such a neighbour for four targets, each getting 255 >> 2 = 63, while the spot
    // straight above it averages four zeros.
    EXPECT_EQ(at(50, 100), 63);
    EXPECT_EQ(at(49, 99), 63);
    EXPECT_EQ(at(51, 99), 63);
    EXPECT_EQ(at(50, 98), 63);
    EXPECT_EQ(at(50, 99), 0);
    int lit = 0;
    for (int i = 0; i < frame_pixels; ++i)
        lit += frame[i] != 0;
    EXPECT_EQ(lit, 4);
}

TEST(kernels, rise_and_average_never_writes_the_edges)
{
    std::vector<uint8_t> frame(frame_allocation);
    // The odd factor makes adjacent pixels differ, so a stray write or a wrong neighbour is likely
    // to show.
    for (int i = 0; i < frame_pixels; ++i)
        frame[i] = static_cast<uint8_t>(i * 13 + 5);
    const std::vector<uint8_t> before = frame;
    rise_and_average(frame.data());
    for (int x = 0; x < 320; ++x) {
        ASSERT_EQ(frame[198 * 320 + x], before[198 * 320 + x]);
        ASSERT_EQ(frame[199 * 320 + x], before[199 * 320 + x]);
    }
    for (int y = 0; y < 200; ++y) {
        ASSERT_EQ(frame[y * 320], before[y * 320]);
        ASSERT_EQ(frame[y * 320 + 319], before[y * 320 + 319]);
    }
    // The pass equals computing every new value from the old buffer.
    for (int y = 1; y <= 198; ++y)
        for (int x = 1; x <= 318; ++x) {
            // Four bytes can add up to 1020, so the sum needs an int until it is shifted.
            const int sum = before[y * 320 + x - 1] + before[y * 320 + x + 1] + before[(y - 1) * 320 + x] +
                            before[(y + 1) * 320 + x];
            ASSERT_EQ(frame[(y - 1) * 320 + x], sum >> 2) << x << "," << y;
        }
}
