// The blob trail zoom as captured, one step a retrace: the first step's square, the steps
// that follow it, and the zoom's fixed points counting the steps.
#include "reference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int lag = -1;   // each step shows, then waits for the next retrace

struct corner {
    int x, y;
};

// The square's corner of each step, from a single-precision angle stepped by 0.06.
std::vector<corner> corners(int steps)
{
    std::vector<corner> out;
    float angle = 0.0f;
    for (int i = 0; i < steps; ++i) {
        out.push_back({static_cast<int>(8.0 * std::sin(static_cast<double>(angle)) + 140.0),
                       static_cast<int>(8.0 * std::cos(static_cast<double>(angle)) + 80.0)});
        angle = static_cast<float>(static_cast<double>(angle) + 0.06);
    }
    return out;
}

}  // namespace

TEST(blob_trail_zoom, first_step_shows_a_64_by_64_square_of_1)
{
    const part_run part = run_part("blob_trail_zoom", {1}, lag);
    const frame_image frame = part.loop_frame(1);
    std::vector<uint8_t> expected(frame_pixels, 0);
    for (int y = 76; y <= 139; ++y)
        for (int x = 120; x <= 183; ++x)
            expected[y * 320 + x] = 1;
    EXPECT_EQ(first_difference(frame, expected), "");
}

TEST(blob_trail_zoom, every_retrace_shows_one_more_step_of_square_and_zoom)
{
    const std::vector<corner> c = corners(12);
    // The corners the orbit starts with.
    EXPECT_TRUE(c[0].x == 140 && c[0].y == 88);
    EXPECT_TRUE(c[1].x == 140 && c[1].y == 87);
    EXPECT_TRUE(c[2].x == 140 && c[2].y == 87);
    EXPECT_TRUE(c[3].x == 141 && c[3].y == 87);
    EXPECT_TRUE(c[9].x == 144 && c[9].y == 86);

    std::vector<int> frames;
    for (int n = 1; n <= 12; ++n)
        frames.push_back(n);
    const part_run part = run_part("blob_trail_zoom", frames, lag);
    std::vector<uint8_t> image(frame_pixels, 0);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j)
                ++image[(c[n - 1].y + i) * 320 + c[n - 1].x + j];
        std::vector<uint8_t> zoomed(frame_pixels);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                zoomed[y * 320 + x] = image[(50 + y / 2) * 320 + 80 + x / 2];
        image = zoomed;
        EXPECT_EQ(first_difference(part.loop_frame(n), image), "");
    }
}

TEST(blob_trail_zoom, fixed_points_hold_the_step_count_mod_256)
{
    const std::vector<int> steps = {1, 2, 100, 255, 256, 257, 600};
    const part_run part = run_part("blob_trail_zoom", steps, lag);
    for (int f : steps) {
        SCOPED_TRACE(f);
        const frame_image frame = part.loop_frame(f);
        for (const corner p : {corner{159, 99}, corner{160, 99}, corner{159, 100}, corner{160, 100}})
            EXPECT_EQ(frame.at(p.x, p.y), f % 256) << "at " << p.x << ", " << p.y;
    }
}
