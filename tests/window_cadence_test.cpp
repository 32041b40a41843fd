// The window's pictures at the display's refreshes, in real time on a virtual X display: Xvfb
// says nothing of its rate, so the window draws at 60 Hz, and through the credits (a new
// frame at each of the show's 70 a second) each picture it draws is one or two frames on from
// the one before, two about one time in six, as the presentation rule has it; the frame
// number of each picture from the show's own record (DEMO_LOG). Taken for a display at 120 Hz
// (DEMO_REFRESH_HZ, as the window's speed is measured on Xvfb), it draws every frame.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <chrono>
#include <thread>

namespace {

// The frames the window drew through four seconds of the credits once its window is up, by
// the show's own record, and the refreshes it counted as missed.
std::vector<log_event> credits_drawn(const std::vector<std::string>& environment, int64_t* missed)
{
    std::vector<std::string> variables = environment;
    variables.push_back("DEMO_LOG=log.jsonl");
    const show_process show = start_show(DEMO_PATH, variables, {"--from", "credits_scroller"});
    std::vector<log_event> drawn;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        drawn.clear();
        *missed = 0;
        for (const log_event& e : read_log_file(show.dir + "/log.jsonl")) {
            // The pictures from the credits' first on: the show jumps there from its start.
            if (e.event == "drawn" && e.frame >= 0 && !drawn.empty() && e.frame - drawn.back().frame > 70) {
                drawn.clear();
                *missed = 0;
            }
            if (e.event == "drawn" && e.frame >= 0)
                drawn.push_back(e);
            if (e.event == "missed" && !drawn.empty())
                *missed += e.number("refreshes");
        }
        if (drawn.size() > 2 && drawn.back().frame - drawn.front().frame >= 4 * 70)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    return drawn;
}

}  // namespace

TEST_F(realtime, the_window_steps_through_the_credits_at_the_display_s_rate_by_one_or_two_frames)
{
    int64_t missed = 0;
    const std::vector<log_event> drawn = credits_drawn({}, &missed);
    ASSERT_GT(drawn.size(), 100u);
    int steps[4] = {};
    for (size_t i = 1; i < drawn.size(); ++i)
        ++steps[std::min<int64_t>(3, drawn[i].frame - drawn[i - 1].frame)];
    const double all = static_cast<double>(drawn.size() - 1);
    // A loaded machine may make a refresh late now and then (a step of three): only a few.
    EXPECT_GE(steps[1] + steps[2], 0.95 * all) << steps[1] << " of one, " << steps[2] << " of two, " << steps[3]
                                               << " of more";
    EXPECT_NEAR(steps[2] / all, 10.086 / 60, 0.06) << "two frames at one refresh in six, or so";
}

TEST_F(realtime, a_window_taken_for_a_120_hz_display_draws_every_frame_of_the_credits)
{
    int64_t missed = 0;
    const std::vector<log_event> drawn = credits_drawn({"DEMO_REFRESH_HZ=120"}, &missed);
    ASSERT_GT(drawn.size(), 250u);
    int ones = 0;
    for (size_t i = 1; i < drawn.size(); ++i)
        ones += drawn[i].frame - drawn[i - 1].frame == 1;
    const double all = static_cast<double>(drawn.size() - 1);
    // A loaded machine may make a refresh late now and then: only a few, and counted.
    EXPECT_GE(ones, 0.95 * all) << ones << " of " << all << " one frame on";
    EXPECT_LE(missed, static_cast<int64_t>(0.05 * 480)) << "of four seconds' 480 refreshes";
}
