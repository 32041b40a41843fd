// The plasma with orbiting trails as captured: the first frame's plasma, the first stamps in
// the four trail buffers in turn, the values a frame can hold, and the palette.
#include "reference.h"

#include <gtest/gtest.h>

namespace {

const plasma_settings banded_plasma = {3, 4, 0x2F, 4};

struct stamp {
    int x, y;
};

// The ball's non-zero pixels put at (x, y) of a trail.
void put_ball(std::vector<uint8_t>& trail, const source_picture& ball, stamp at)
{
    for (int i = 0; i < 49; ++i)
        for (int j = 0; j < 49; ++j)
            if (const uint8_t v = ball.pixels[i * 320 + j])
                trail[(at.y + i) * 320 + at.x + j] = v;
}

}  // namespace

TEST(plasma_orbit_trails, first_frame_plasma)
{
    const part_run part = run_part("plasma_orbit_trails", {1});
    const frame_image frame = part.loop_frame(1);
    struct pixel {
        int x, y, value;
    };
    // (0, 16) reads entry 64 of the k = 4 table, which is 31 (32 with full-precision pi).
    for (const pixel& p : {pixel{0, 0, 0}, pixel{1, 0, 4}, pixel{0, 1, 10}, pixel{0, 16, 5}, pixel{0, 32, 32}})
        EXPECT_EQ(frame.at(p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
}

TEST(plasma_orbit_trails, each_frame_stamps_the_next_trail_buffer_and_shows_it)
{
    const source_picture ball = read_source_picture("parts/orange_ball.pcx");
    // Frames 1..5 stamp buffers 1, 2, 3, 0, 1 at these corners; frame 5 shows two balls.
    const stamp stamps[] = {{140, 144}, {151, 143}, {163, 142}, {175, 141}, {186, 138}};
    const part_run part = run_part("plasma_orbit_trails", {1, 2, 3, 4, 5});
    std::vector<uint8_t> trails[4];
    for (auto& trail : trails)
        trail.assign(frame_pixels, 0);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t>& trail = trails[n % 4];
        put_ball(trail, ball, stamps[n - 1]);
        std::vector<uint8_t> expected = plasma_frame(banded_plasma, n);
        for (int i = 0; i < frame_pixels; ++i)
            if (trail[i])
                expected[i] = trail[i];
        EXPECT_EQ(first_difference(part.loop_frame(n), expected), "");
    }
}

TEST(plasma_orbit_trails, frames_hold_only_the_two_blue_halves_and_the_ball_under_its_own_palette)
{
    const source_picture ball = read_source_picture("parts/orange_ball.pcx");
    const part_run part = run_part("plasma_orbit_trails", {300, 700});
    for (int n : {300, 700}) {
        SCOPED_TRACE(n);
        const frame_image frame = part.loop_frame(n);
        for (uint8_t v : frame.pixels)
            ASSERT_TRUE(v <= 15 || (v >= 32 && v <= 47) || (v >= 56 && v <= 63)) << int{v};
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(frame.palette[i] >> 2, ball.pic.palette[i]) << "palette byte " << i;
    }
}
