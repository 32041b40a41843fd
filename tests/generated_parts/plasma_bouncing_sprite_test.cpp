// The plasma with the bouncing ball as captured: the first frame's plasma, the ball added at
// its extreme positions on the frames they fall on, and the palette.
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const plasma_settings red_plasma = {3, 4, 0x7F, 2};

// The plasma of frame n with the ball picture's corner (0, 0)..(x1, y1) added at (x, y),
// cut at the frame's right and bottom edges.
std::vector<uint8_t> expected_frame(const source_picture& ball, int n, int x, int y)
{
    std::vector<uint8_t> frame = plasma_frame(red_plasma, n);
    const int x1 = std::min(46, 319 - x);
    const int y1 = std::min(46, 199 - y);
    for (int i = 0; i <= y1; ++i)
        for (int j = 0; j <= x1; ++j)
            frame[(y + i) * 320 + x + j] = static_cast<uint8_t>(frame[(y + i) * 320 + x + j] + ball.pixels[i * 320 + j]);
    return frame;
}

}  // namespace

TEST(plasma_bouncing_sprite, first_frame_plasma_beside_the_ball)
{
    const part_run part = run_part("plasma_bouncing_sprite", {1});
    const frame_image frame = part.loop_frame(1);
    EXPECT_EQ(frame.at(0, 0), 0);     // 4 x 32 = 128, masked
    EXPECT_EQ(frame.at(0, 32), 21);   // 54 + 31 + 32 + 32 = 149, masked
}

TEST(plasma_bouncing_sprite, ball_is_added_at_its_extreme_positions_on_the_frames_named)
{
    const source_picture ball = read_source_picture("parts/red_ball.pcx");
    struct position {
        int frame, x, y;
    };
    // x runs 6, 10, ..., 274 (frame 68), 270, ..., 2 (frame 136); y runs 6, ..., 154
    // (frame 38), 150, ..., 2 (frame 76): each limit is passed once and drawn once.
    const position positions[] = {{1, 6, 6},      {37, 150, 150}, {38, 154, 154}, {39, 158, 150},
                                  {68, 274, 34},  {69, 270, 30},  {76, 242, 2},   {77, 238, 6},
                                  {114, 90, 154}, {136, 2, 66},   {137, 6, 62}};
    std::vector<int> frames;
    for (const position& p : positions)
        frames.push_back(p.frame);
    const part_run part = run_part("plasma_bouncing_sprite", frames);
    for (const position& p : positions) {
        SCOPED_TRACE("frame " + std::to_string(p.frame));
        EXPECT_EQ(first_difference(part.loop_frame(p.frame), expected_frame(ball, p.frame, p.x, p.y)), "");
    }
}

TEST(plasma_bouncing_sprite, palette_red_ramp_then_a_bright_highlight_above_127)
{
    const part_run part = run_part("plasma_bouncing_sprite", {1});
    const frame_image frame = part.loop_frame(1);
    auto dac = [&](int i, int c) { return frame.palette[i * 3 + c] >> 2; };
    for (int i = 0; i < 128; ++i) {
        const int red = i < 64 ? i : 127 - i;
        ASSERT_TRUE(dac(i, 0) == red && dac(i, 1) == 0 && dac(i, 2) == 0) << "entry " << i;
    }
    // Above the plasma's values the ramp goes on from full red through orange and yellow to
    // white: red full, green and blue never falling, blue never above green.
    for (int i = 128; i < 256; ++i) {
        ASSERT_EQ(dac(i, 0), 63) << "entry " << i;
        ASSERT_LE(dac(i, 2), dac(i, 1)) << "entry " << i;
        if (i > 128) {
            ASSERT_GE(dac(i, 1), dac(i - 1, 1)) << "entry " << i;
            ASSERT_GE(dac(i, 2), dac(i - 1, 2)) << "entry " << i;
        }
    }
    EXPECT_EQ(dac(128, 1), 0);   // full red first
    EXPECT_EQ(dac(151, 1), 63);  // yellow
    // The highest value the ball reaches, 127 + 47, is all but white.
    EXPECT_GE(dac(174, 2), 55);
}
