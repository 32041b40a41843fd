// The mosaic plasma as captured: the first frame's plasma, the bouncing block size with its
// doubled extremes, and the palette.
#include "reference.h"

#include <gtest/gtest.h>

namespace {

const plasma_settings mosaic_plasma = {4, 8, 0x7F, 2};
constexpr int lag = 1;   // shown after the end of the retrace

// The plasma with the inset (32, 32)..(287, 167) in blocks of size s anchored at (16, 16).
std::vector<uint8_t> expected_frame(int n, int s)
{
    std::vector<uint8_t> frame = plasma_frame(mosaic_plasma, n);
    for (int y = 32; y <= 167; ++y)
        for (int x = 32; x <= 287; ++x)
            frame[y * 320 + x] = plasma_value(mosaic_plasma, n, 16 + (x - 16) / s * s, 16 + (y - 16) / s * s);
    return frame;
}

// 2, 3, ..., 32, 32, 31, ..., 1, 1, 2, ...: one step a frame, each extreme shown twice.
int block_size(int n)
{
    const int k = (n - 1) % 64 + 1;
    if (k <= 31)
        return k + 1;
    if (k == 32)
        return 32;
    if (k <= 63)
        return 64 - k;
    return 1;
}

}  // namespace

TEST(mosaic_plasma, first_frame_outside_the_inset)
{
    const part_run part = run_part("mosaic_plasma", {1}, lag);
    const frame_image frame = part.loop_frame(1);
    struct pixel {
        int x, y, value;
    };
    // (0, 16) reads wave entry 128, which is 31 with the show's P (32 with full precision).
    for (const pixel& p : {pixel{0, 0, 0}, pixel{1, 0, 1}, pixel{32, 0, 54}, pixel{0, 16, 31}, pixel{0, 32, 127}})
        EXPECT_EQ(frame.at(p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
}

TEST(mosaic_plasma, block_size_bounces_between_1_and_32_showing_each_extreme_twice)
{
    EXPECT_EQ(block_size(31), 32);
    EXPECT_EQ(block_size(32), 32);
    EXPECT_EQ(block_size(63), 1);
    EXPECT_EQ(block_size(64), 1);
    EXPECT_EQ(block_size(65), 2);
    std::vector<int> frames;
    for (int n = 1; n <= 70; ++n)
        frames.push_back(n);
    frames.push_back(130);
    const part_run part = run_part("mosaic_plasma", frames, lag);
    for (int n : frames) {
        SCOPED_TRACE("frame " + std::to_string(n) + ", block size " + std::to_string(block_size(n)));
        EXPECT_EQ(first_difference(part.loop_frame(n), expected_frame(n, block_size(n))), "");
    }
}

TEST(mosaic_plasma, palette_black_yellow_black_in_0_to_127_and_black_above)
{
    const part_run part = run_part("mosaic_plasma", {1}, lag);
    const frame_image frame = part.loop_frame(1);
    for (int i = 0; i < 256; ++i) {
        const int level = i < 64 ? i : i < 128 ? 127 - i : 0;
        const uint8_t* e = &frame.palette[i * 3];
        ASSERT_TRUE(e[0] >> 2 == level && e[1] >> 2 == level && e[2] == 0) << "entry " << i;
    }
}
