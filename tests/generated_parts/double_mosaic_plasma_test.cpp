// The double-mosaic plasma as captured: the listed pixels of the first frame, the three
// regions of every frame, and the palette.
#include "reference.h"

#include <gtest/gtest.h>

namespace {

const plasma_settings blue_plasma = {3, 4, 0x7F, 2};

int even(int v) { return v & ~1; }

// Outside (32, 32)..(287, 167) the plasma; inside it 2x2 blocks with bit 7 set; inside
// (64, 64)..(255, 135) 3x3 blocks taking the 2x2 block under their origin, bit 7 clear.
std::vector<uint8_t> expected_frame(int n)
{
    std::vector<uint8_t> frame = plasma_frame(blue_plasma, n);
    for (int y = 32; y <= 167; ++y)
        for (int x = 32; x <= 287; ++x) {
            uint8_t& pixel = frame[y * 320 + x];
            if (x >= 64 && x <= 255 && y >= 64 && y <= 135) {
                const int bx = 64 + (x - 64) / 3 * 3;
                const int by = 64 + (y - 64) / 3 * 3;
                pixel = plasma_value(blue_plasma, n, even(bx), even(by));
            } else {
                pixel = static_cast<uint8_t>(plasma_value(blue_plasma, n, even(x), even(y)) + 128);
            }
        }
    return frame;
}

}  // namespace

TEST(double_mosaic_plasma, first_frame_pixels_on_both_sides_of_each_edge)
{
    const part_run part = run_part("double_mosaic_plasma", {1});
    const frame_image frame = part.loop_frame(1);
    struct pixel {
        int x, y, value;
    };
    const pixel pixels[] = {
        {0, 0, 0},       {31, 31, 80},    {32, 32, 203},   {33, 33, 203},   // border, ring corner
        {64, 64, 127},   {66, 64, 127},   {67, 64, 123},                    // 3x3 from 2x2 at (66, 64)
        {287, 167, 151}, {288, 168, 24},  {255, 135, 119}, {256, 136, 132}, // the far corners
    };
    for (const pixel& p : pixels)
        EXPECT_EQ(frame.at(p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
}

TEST(double_mosaic_plasma, every_frame_nests_the_ring_and_the_inner_rectangle)
{
    const std::vector<int> frames = {1, 2, 3, 200, 600};
    const part_run part = run_part("double_mosaic_plasma", frames);
    for (int n : frames) {
        SCOPED_TRACE(n);
        EXPECT_EQ(first_difference(part.loop_frame(n), expected_frame(n)), "");
    }
}

TEST(double_mosaic_plasma, palette_blue_cyan_below_128_and_blue_white_above)
{
    const part_run part = run_part("double_mosaic_plasma", {1});
    const frame_image frame = part.loop_frame(1);
    for (int i = 0; i < 256; ++i) {
        const int j = i & 127;
        const int level = j < 64 ? j : 127 - j;
        const int expected[3] = {i < 128 ? 0 : level, level, 63};
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(frame.palette[i * 3 + c] >> 2, expected[c]) << "entry " << i;
    }
}
