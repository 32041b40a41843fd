// The spark fire as captured: the sparks of the program's first random numbers, the rise of
// every frame, and the border rows and columns that nothing writes.
#include "reference.h"

#include <gtest/gtest.h>

namespace {

// The program's random source from its start: state = state * 1103515245 + 12345.
struct random_source {
    uint32_t state = 1;
    int next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

struct spark {
    int x, y;
};

spark next_spark(random_source& random)
{
    const int row = random.next() % 190 + 5;
    return {random.next() % 310 + 5, row};
}

// One frame: 512 sparks, then every (x, y - 1) of rows 0..197 and columns 1..318 from the
// four neighbours of (x, y) as the image stood before the pass.
void step_fire(std::vector<uint8_t>& image, random_source& random)
{
    for (int i = 0; i < 512; ++i) {
        const spark s = next_spark(random);
        image[s.y * 320 + s.x] = 255;
    }
    const std::vector<uint8_t> before = image;
    for (int y = 1; y <= 198; ++y)
        for (int x = 1; x <= 318; ++x)
            image[(y - 1) * 320 + x] = static_cast<uint8_t>(
                (before[y * 320 + x - 1] + before[y * 320 + x + 1] + before[(y - 1) * 320 + x] +
                 before[(y + 1) * 320 + x]) >> 2);
}

}  // namespace

TEST(spark_fire, first_frames_follow_the_program_s_first_random_numbers)
{
    random_source check;
    const spark first[] = {next_spark(check), next_spark(check), next_spark(check)};
    EXPECT_TRUE(first[0].x == 183 && first[0].y == 123);
    EXPECT_TRUE(first[1].x == 160 && first[1].y == 48);
    EXPECT_TRUE(first[2].x == 52 && first[2].y == 86);

    const part_run part = run_part("spark_fire", {1, 2, 3});
    random_source random;
    std::vector<uint8_t> image(frame_pixels, 0);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        step_fire(image, random);
        EXPECT_EQ(first_difference(part.loop_frame(n), image), "");
    }
    // The first spark lies alone: it has risen and spread to the four neighbours of its new
    // place, and nothing of 255 is left.
    const frame_image frame = part.loop_frame(1);
    EXPECT_EQ(frame.at(183, 123), 63);
    EXPECT_EQ(frame.at(182, 122), 63);
    EXPECT_EQ(frame.at(184, 122), 63);
    EXPECT_EQ(frame.at(183, 121), 63);
    EXPECT_EQ(frame.at(183, 122), 0);
}

TEST(spark_fire, rows_198_and_199_and_columns_0_and_319_stay_0)
{
    const std::vector<int> frames = {1, 50, 200, 400, 700};
    const part_run part = run_part("spark_fire", frames);
    for (int n : frames) {
        SCOPED_TRACE(n);
        const frame_image frame = part.loop_frame(n);
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(frame.at(x, 198), 0) << x;
            ASSERT_EQ(frame.at(x, 199), 0) << x;
        }
        for (int y = 0; y < 200; ++y) {
            ASSERT_EQ(frame.at(0, y), 0) << y;
            ASSERT_EQ(frame.at(319, y), 0) << y;
        }
    }
}
