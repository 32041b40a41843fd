// The picture parts from outside, through the capture tool's log: how long each part lasts,
// where it looks at Escape, and how a key ends the credits.
#include "picture_parts_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(picture_parts, fixed_parts_last_their_retraces_after_set_up)
{
    struct length {
        const char* part;
        int64_t retraces;
    };
    const length cases[] = {
        {"title_picture", 126 + 256 + 126},
        {"logo_slide", 126 + 136 + 126},
        {"picture_fade_in", 126 + 128 + 126},
        {"random_dissolve", 96 + 128 + 96},
        {"roll_down_reveal", 51 + 128 + 126},
        {"picture_morph", 126 + 128 + 3 * 256 + 32 + 126},
        {"credits_scroller", 50 * 18},
        {"final_blur", 126 + 96},
    };
    for (const length& c : cases) {
        SCOPED_TRACE(c.part);
        const capture_run run = run_part(c.part);
        EXPECT_EQ(run.first("exit").text("reason"), "end");
        EXPECT_EQ(run.first("exit").frame - set_up_frame(run), c.retraces);
    }
}

TEST(picture_parts, the_title_alone_uses_640x480_and_returns_to_320x200)
{
    const capture_run run = run_part("title_picture");
    const std::vector<log_event> modes = run.all("mode");
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].number("mode"), 2);
    EXPECT_EQ(modes[1].number("mode"), 1);
    EXPECT_EQ(modes[1].frame - modes[0].frame, 508);
    EXPECT_TRUE(run.all("music_start").empty()) << "the title comes before the music";

    // The show without the title never sets the 640x480 mode.
    const capture_run vga = run_capture({"--no-title"});
    for (const log_event& e : vga.all("mode"))
        EXPECT_NE(e.number("mode"), 2);
}

TEST(picture_parts, escape_is_seen_only_at_the_polls_of_the_synchronised_frames)
{
    struct escape_case {
        const char* part;
        std::vector<std::string> keys;   // capture options, frames counted from the part's set-up at 0
        const char* reason;              // how the run ends
        int64_t at_least;                // the exit's frame lies in [at_least, at_most]
        int64_t at_most;
    };
    const std::vector<escape_case> cases = {
        // Held from before the part: the parts without a poll run to their end.
        {"title_picture", {"--key-down", "0:esc"}, "end", 508, 508},
        {"logo_slide", {"--key-down", "0:esc"}, "end", 388, 388},
        {"picture_fade_in", {"--key-down", "0:esc"}, "end", 380, 380},
        {"random_dissolve", {"--key-down", "0:esc"}, "end", 320, 320},
        {"roll_down_reveal", {"--key-down", "0:esc"}, "end", 305, 305},
        {"final_blur", {"--key-down", "0:esc"}, "end", 222, 222},
        // A synchronised loop ends the show at its first poll, before anything is shown.
        {"picture_smear", {"--key-down", "0:esc"}, "escape", 0, 0},
        {"flashing_picture", {"--key-down", "0:esc"}, "escape", 0, 0},
        // The smear looks at the keyboard only between its runs: a press released inside the
        // first run (rows 1..15, 40 ms each) is missed, one still held at its end is seen.
        {"picture_smear", {"--key", "10:esc"}, "end", 700, 800},
        {"picture_smear", {"--key-down", "10:esc"}, "escape", 43, 46},
        // The morph polls in its morph frames only: held through the fade-in and the hold it
        // is seen at the first morph frame; released during the hold, or pressed during the
        // blur, it has no effect.
        {"picture_morph", {"--key-down", "0:esc"}, "escape", 254, 254},
        {"picture_morph", {"--key", "200:esc"}, "end", 1180, 1180},
        {"picture_morph", {"--key-down", "1030:esc"}, "end", 1180, 1180},
        // The credits take Escape as any key: this part ends, the show goes on.
        {"credits_scroller", {"--key", "185:esc"}, "end", 198, 198},
    };
    for (const escape_case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.keys[0] + " " + c.keys[1]);
        const capture_run run = run_part(c.part, c.keys);
        ASSERT_EQ(set_up_frame(run), 0) << "the frames of the keys assume the part starts at retrace 0";
        const log_event& exit = run.first("exit");
        EXPECT_EQ(exit.text("reason"), c.reason);
        EXPECT_GE(exit.frame, c.at_least);
        EXPECT_LE(exit.frame, c.at_most);
    }
}

TEST(picture_parts, a_key_ends_the_credits_at_the_next_line_boundary)
{
    // Line n's 18 steps return from their retrace waits at retraces 18n + 1 .. 18n + 18; the
    // key test comes before each line.
    struct key_case {
        const char* key;
        int64_t exit;
    };
    const key_case cases[] = {
        {"185:a", 198},   // during line 10: its steps finish
        {"180:a", 180},   // at the last step of line 9: seen before line 10
        {"181:a", 198},   // at the first step of line 10
        {"185:space", 198},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.key);
        const capture_run run = run_part("credits_scroller", {"--key", c.key});
        ASSERT_EQ(set_up_frame(run), 0);
        EXPECT_EQ(run.first("exit").text("reason"), "end");
        EXPECT_EQ(run.first("exit").frame, c.exit);
    }
}

TEST(picture_parts, the_credits_hold_the_music_clock_only_inside_their_steps)
{
    // Each step keeps the clock still from before its retrace wait until its copies are done;
    // between steps it catches up, so over the 900 retraces (12.84 s) the show sees the music
    // move on by 321 rows of 40 ms, as it was heard.
    const capture_run run = run_capture({"--no-title"});
    const log_event& credits = run.first("part", "credits_scroller");
    const log_event& blur = run.first("part", "final_blur");
    EXPECT_EQ(blur.frame - credits.frame, 900);
    auto rows = [](const log_event& e) { return e.number("song_position") * 64 + e.number("pattern_row"); };
    EXPECT_NEAR(static_cast<double>(rows(blur) - rows(credits)), 900 / 70.086 / 0.04, 1.0);
}
