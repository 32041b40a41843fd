// The window's pictures at the display's refreshes, in real time on a virtual X display: Xvfb
// says nothing of its rate, so the window draws at 60 Hz, and through the credits (a new
// frame at each of the show's 70 a second) each picture it draws is one or two frames on from
// the one before, two about one time in six, as the presentation rule has it; the frame
// number of each picture from the show's own record (DEMO_LOG).
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <chrono>
#include <thread>

TEST_F(realtime, the_window_steps_through_the_credits_at_the_display_s_rate_by_one_or_two_frames)
{
    const show_process show = start_show(DEMO_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "credits_scroller"});
    // Four seconds of the credits once the window is up, by the show's own record.
    std::vector<log_event> drawn;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        drawn.clear();
        for (const log_event& e : read_log_file(show.dir + "/log.jsonl"))
            if (e.event == "drawn" && e.frame >= 0)
                drawn.push_back(e);
        if (drawn.size() > 2 && drawn.back().frame - drawn.front().frame >= 4 * 70)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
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
