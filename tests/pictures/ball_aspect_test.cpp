// The balls as the window shows them: in the capture tool's 960x720 video, where a 320x200
// pixel is 3 columns wide and 3.6 rows tall, each ball is as wide as it is tall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int video_width = 960;
constexpr int video_height = 720;
constexpr size_t frame_bytes = static_cast<size_t>(video_width) * video_height * 4;

// One video frame: blue, green, red, 0 a pixel.
using video_frame = std::vector<uint8_t>;

// The capture tool running one part with its video on a pipe, in a directory of its own (the
// show writes its swap file where it runs).
struct video_run {
    std::string dir;
    FILE* pipe = nullptr;
};

video_run start_video(const std::string& part, int stop_at)
{
    video_run run;
    char dir[] = "/tmp/ball-aspect-XXXXXX";
    if (!mkdtemp(dir))
        return run;
    run.dir = dir;
    const std::string command = "cd '" + run.dir + "' && '" DEMO_CAPTURE_PATH "' --part " + part +
                                " --stop-at " + std::to_string(stop_at) + " --video /dev/stdout";
    run.pipe = popen(command.c_str(), "r");
    return run;
}

void finish_video(video_run& run)
{
    if (run.pipe) {
        // The rest of the stream and the farewell text are not needed.
        std::vector<uint8_t> rest(1 << 16);
        while (std::fread(rest.data(), 1, rest.size(), run.pipe) > 0) {
        }
        pclose(run.pipe);
    }
    if (!run.dir.empty())
        std::system(("rm -rf '" + run.dir + "'").c_str());
}

bool read_video_frame(video_run& run, video_frame& frame)
{
    frame.resize(frame_bytes);
    return run.pipe && std::fread(frame.data(), 1, frame_bytes, run.pipe) == frame_bytes;
}

const uint8_t* pixel(const video_frame& frame, int x, int y)
{
    return frame.data() + (static_cast<size_t>(y) * video_width + x) * 4;
}

struct extent {
    int x0 = video_width, y0 = video_height, x1 = -1, y1 = -1;
    void add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

void expect_round(const extent& ball, int expected_width)
{
    ASSERT_GT(ball.x1, ball.x0) << "no ball found";
    EXPECT_NEAR(ball.width(), expected_width, 6) << "the ball is not the picture's size";
    EXPECT_NEAR(static_cast<double>(ball.height()) / ball.width(), 1.0, 0.03)
        << "the ball shows " << ball.width() << " wide and " << ball.height() << " tall";
}

// The orange ball stamped on the blue plasma: the first frame of the orbit shows one ball,
// the only pixels with red in them.
TEST(ball_aspect, the_orange_ball_is_round_in_the_window)
{
    video_run run = start_video("plasma_orbit_trails", 400);
    video_frame frame;
    extent ball;
    for (int k = 0; k < 400 && ball.x1 < 0 && read_video_frame(run, frame); ++k)
        for (int y = 0; y < video_height; ++y)
            for (int x = 0; x < video_width; ++x)
                if (pixel(frame, x, y)[2] >= 96)
                    ball.add(x, y);
    finish_video(run);
    expect_round(ball, 49 * 3);
}

// The red ball adds onto a plasma whose four phases come round every 256 frames, while the
// ball has moved on by then: where those two frames differ in the top-left quarter is the ball
// of the first frame, drawn at (6, 6).
TEST(ball_aspect, the_red_ball_is_round_in_the_window)
{
    video_run run = start_video("plasma_bouncing_sprite", 600);
    video_frame first, later;
    bool found = false;
    for (int k = 0; k < 300 && !found && read_video_frame(run, first); ++k)
        for (size_t i = 2; i < frame_bytes && !found; i += 4)
            found = first[i] != 0;  // the first plasma frame, after the black of the mode set
    ASSERT_TRUE(found) << "no plasma frame";
    for (int k = 0; k < 256; ++k)
        ASSERT_TRUE(read_video_frame(run, later));
    finish_video(run);
    extent ball;
    for (int y = 0; y < video_height / 2; ++y)
        for (int x = 0; x < video_width / 2; ++x) {
            const uint8_t* a = pixel(first, x, y);
            const uint8_t* b = pixel(later, x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24)
                ball.add(x, y);
        }
    expect_round(ball, 45 * 3);
}

}  // namespace
