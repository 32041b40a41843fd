// What every generated part does the same way: its sync window closes when the song position
// reaches the start position plus 4, Escape held at a frame ends the show before that frame
// is drawn, and the parts that end in the white flash fade through 63 grey levels.
#include "reference.h"

#include <gtest/gtest.h>

namespace {

struct part_case {
    const char* name;
    bool fades;
};

const part_case parts[] = {
    {"mosaic_plasma", true},        {"spark_fire", false},          {"plasma_bouncing_sprite", true},
    {"plasma_orbit_trails", true},  {"banded_plasma_wipe", true},   {"double_mosaic_plasma", false},
    {"blob_trail_zoom", false},
};

// Every pixel of the frame shows the same grey level, in DAC units.
void expect_uniform_grey(const frame_image& frame, int level)
{
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            int rgb[3];
            frame.colour(x, y, rgb);
            ASSERT_TRUE(rgb[0] == level && rgb[1] == level && rgb[2] == level)
                << "(" << x << ", " << y << ") shows " << rgb[0] << "," << rgb[1] << "," << rgb[2] << ", not grey "
                << level;
        }
}

}  // namespace

TEST(generated_part_frame, the_window_closes_at_the_start_position_plus_4_and_the_ending_follows)
{
    for (const part_case& p : parts) {
        SCOPED_TRACE(p.name);
        const capture_run run = run_capture({"--part", p.name});
        EXPECT_EQ(run.status, 0);
        const log_event& open = run.first("window_open");
        const log_event& close = run.first("window_close");
        EXPECT_EQ(close.number("song_position"), open.number("start_position") + 4);
        // A position lasts 2.56 s (179 retraces): the window stays open more than three.
        EXPECT_GT(close.frame - open.frame, 3 * 179);
        const log_event& exit = run.first("exit");
        EXPECT_EQ(exit.text("reason"), "end");
        // The fade takes 63 steps of two retraces; without one the part returns at once.
        EXPECT_EQ(exit.frame - close.frame, p.fades ? 126 : 0);
    }
}

TEST(generated_part_frame, the_fading_parts_flash_white_and_fade_to_black)
{
    for (const part_case& p : parts) {
        if (!p.fades)
            continue;
        SCOPED_TRACE(p.name);
        const int64_t close = run_capture({"--part", p.name}).first("window_close").frame;
        // Step k sets grey 63 - k and waits two retraces: frames close + 2(k - 1) and the next.
        // (The mosaic plasma's last frame is complete before the fade, so its fade starts on
        // close + 1.)
        const struct {
            int after_close, level;
        } steps[] = {{1, 62}, {2, 61}, {3, 61}, {62, 31}, {124, 0}, {125, 0}};
        std::string list;
        for (const auto& s : steps)
            list += (list.empty() ? "" : ",") + std::to_string(close + s.after_close);
        const capture_run run = run_capture({"--part", p.name, "--frames", list});
        for (const auto& s : steps) {
            SCOPED_TRACE(s.after_close);
            expect_uniform_grey(read_frame(run, close + s.after_close), s.level);
        }
    }
}

TEST(generated_part_frame, escape_held_at_a_frame_ends_the_show_before_that_frame_is_drawn)
{
    for (const part_case& p : parts) {
        SCOPED_TRACE(p.name);
        // Held when the part starts, the first poll ends the show before any frame is drawn;
        // held from retrace n on, the poll that follows retrace n ends it.
        for (int64_t at : {0, 5, 300}) {
            SCOPED_TRACE(at);
            const capture_run run = run_capture({"--part", p.name, "--key-down", std::to_string(at) + ":esc"});
            EXPECT_EQ(run.status, 0);
            const log_event& exit = run.first("exit");
            EXPECT_EQ(exit.text("reason"), "escape");
            EXPECT_EQ(exit.frame, at);
            EXPECT_TRUE(run.all("window_close").empty());
        }
    }
}
