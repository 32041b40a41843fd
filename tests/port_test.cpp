// The port's own controls, below the window: the volume's ramp and ladder, the port keys,
// the pause of the clock, the state a title shows, and the screenshots.
#include "platform/keys/port_keys.h"
#include "platform/keys/port_status.h"
#include "platform/machine/clock.h"
#include "platform/machine/gain.h"
#include "platform/machine/machine.h"
#include "platform/machine/output.h"
#include "platform/machine/sound.h"
#include "platform/machine/vga.h"
#include "platform/picture/screenshot.h"
#include "platform/picture/status_overlay.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A constant signal through a ramp from `from` to `to`, in blocks of `block` frames; the left
// channel of every frame.
std::vector<int> ramp_signal(float from, float to, int frames, int block)
{
    gain_ramp ramp;
    ramp.current = ramp.target = from;
    // The ramp starts settled, current and target both at `from`, so this call is the one change
    // the signal shows.
    set_gain_target(ramp, to);
    std::vector<int> left;
    std::vector<int16_t> data(static_cast<size_t>(block) * 2);
    for (int done = 0; done < frames; done += block) {
        // apply_gain writes over its input, so each block is filled afresh; otherwise the second
        // block would be scaled twice.
        std::fill(data.begin(), data.end(), int16_t{20000});
        apply_gain(ramp, data.data(), block);
        for (int i = 0; i < block; ++i)
            left.push_back(data[static_cast<size_t>(i) * 2]);
    }
    return left;
}

struct rgb_png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows are packed, three bytes a pixel: in a picture 10 wide, at(2, 1) starts at byte (10 + 2)
    // * 3 = 36. x and y must lie inside the picture.
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads a PNG through libpng's simplified interface and turns whatever it holds, indexed or true
// colour, into packed RGB, so both kinds of screenshot are checked the same way. A file that can't
// be opened gives a width of 0, which the tests' size checks catch.
rgb_png read_png(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    rgb_png out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // The format is set before the buffer is sized, since PNG_IMAGE_SIZE works from it: three
    // bytes a pixel here, whatever the file's own format.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    return out;
}

// A 320x200 screen of entry 5, pure red, inside a border of entry 1, pure blue.
struct test_screen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 5);
    uint8_t dac[768] = {};
    // The view points into this object's pixels and dac and owns nothing, so the screen has to
    // outlive it.
    vga_view view() const { return {vga_mode::mode_320x200, 320, 200, pixels.data(), dac, 0xFF, 1}; }
    test_screen()
    {
        // An entry is three bytes, red first, each from 0 to 63. Entry 5 starts at byte 15, and
        // the blue of entry 1 is byte 5. The full 63 comes back as 255 in the PNGs.
        dac[5 * 3] = 63;
        dac[1 * 3 + 2] = 63;
    }
};

// Clears the current folder alone. The tests name their files by number, and a leftover
// quobind-001.png would push the next one to 002.
void remove_screenshots()
{
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("quobind-", 0) == 0)
            std::filesystem::remove(entry.path());
}

// Pause, mute and volume outlive a test, so the tests that press keys call this first and last,
// and don't depend on the order they run in.
void reset_port_state()
{
    machine_set_paused(false);
    sound_set_muted(false);
    sound_set_volume(100);
}

}  // namespace

TEST(gain, every_change_ramps_over_a_few_milliseconds_without_a_step)
{
    struct change {
        float from, to;
    };
    const change changes[] = {{1, 0}, {0, 1}, {1, volume_gain(89)}, {volume_gain(50), 0}, {0, volume_gain(10)}};
    for (const change& c : changes) {
        // With blocks of 1 the ramp runs across many calls, so its progress must be kept in
        // gain_ramp between them; a block of 512 takes it within a single call. 1024 is a multiple
        // of each size, so ramp_signal gives exactly 1024 frames.
        for (const int block : {1, 64, 512}) {
            SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " in blocks of " << block);
            const std::vector<int> left = ramp_signal(c.from, c.to, 1024, block);
            // The whole change spread evenly over the ramp, plus one for rounding to whole
            // samples.
            const double largest_step = 20000.0 * std::fabs(c.to - c.from) / gain_ramp_frames + 1;
            // The first frame has no neighbour to compare with, so it is held against the level
            // before the change: a jump at the very start would show here.
            EXPECT_LE(std::abs(left[0] - std::lround(20000 * c.from)), largest_step);
            for (size_t i = 1; i < left.size(); ++i)
                ASSERT_LE(std::abs(left[i] - left[i - 1]), largest_step) << "at frame " << i;
            EXPECT_EQ(left[gain_ramp_frames], std::lround(20000 * c.to));  // there after 5 ms
            EXPECT_EQ(left.back(), std::lround(20000 * c.to));
        }
    }
}

TEST(gain, full_volume_leaves_the_samples_exactly_as_mixed_and_a_turn_back_is_smooth)
{
    // No target is set before the first apply_gain, so this also checks that a new ramp rests at
    // full volume.
    gain_ramp ramp;
    std::vector<int16_t> mixed(2048);
    // Spreads the samples over the 16-bit range with both signs: i = 0 gives -32768, the lowest
    // there is, and i = 4 gives 31676 - 32768 = -1092.
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    std::vector<int16_t> heard = mixed;
    apply_gain(ramp, heard.data(), 1024);
    EXPECT_EQ(heard, mixed);

    // Half way down, the target goes back up: the gain turns where it stands.
    std::vector<int16_t> data(2 * 400, 20000);
    set_gain_target(ramp, 0);
    apply_gain(ramp, data.data(), 110);
    set_gain_target(ramp, 1);
    // The samples are interleaved, so the 110 frames already done are 220 samples; the other 290
    // fill the buffer to its 400 frames.
    apply_gain(ramp, data.data() + 220, 290);
    // Steps by two to stay in the left channel. The limit is that of a full ramp, so a restart
    // from either end at the turn would break it.
    for (size_t i = 2; i < data.size(); i += 2)
        EXPECT_LE(std::abs(data[i] - data[i - 2]), 20000 / gain_ramp_frames + 1) << "at frame " << i / 2;
    EXPECT_EQ(data.back(), 20000);
}

TEST(port_keys, the_port_takes_its_own_keys_and_leaves_the_rest_to_the_show)
{
    struct press {
        SDL_Keycode key;
        uint16_t modifiers;
        port_key action;
    };
    // Beside the plain keys, the table holds the near misses: Ctrl+Q quits but Ctrl+Alt+Q doesn't,
    // Shift leaves P working while Alt doesn't, Num Lock doesn't disturb the keypad, and a slash
    // is help only when shifted, as a question mark.
    const press presses[] = {
        {SDLK_q, KMOD_LCTRL, port_key::quit},     {SDLK_q, KMOD_RCTRL, port_key::quit},
        {SDLK_q, KMOD_NONE, port_key::none},      {SDLK_q, KMOD_LCTRL | KMOD_LALT, port_key::none},
        {SDLK_PAUSE, KMOD_NONE, port_key::pause}, {SDLK_p, KMOD_NONE, port_key::pause},
        {SDLK_p, KMOD_LSHIFT, port_key::pause},   {SDLK_p, KMOD_LALT, port_key::none},
        {SDLK_m, KMOD_NONE, port_key::mute},      {SDLK_m, KMOD_LCTRL, port_key::none},
        {SDLK_MINUS, KMOD_NONE, port_key::volume_down}, {SDLK_KP_MINUS, KMOD_NUM, port_key::volume_down},
        {SDLK_EQUALS, KMOD_LSHIFT, port_key::volume_up}, {SDLK_PLUS, KMOD_NONE, port_key::volume_up},
        {SDLK_KP_PLUS, KMOD_NONE, port_key::volume_up},  {SDLK_ESCAPE, KMOD_NONE, port_key::none},
        {SDLK_SPACE, KMOD_NONE, port_key::none},   {SDLK_a, KMOD_NONE, port_key::none},
        {SDLK_F1, KMOD_NONE, port_key::help},      {SDLK_QUESTION, KMOD_LSHIFT, port_key::help},
        {SDLK_SLASH, KMOD_RSHIFT, port_key::help}, {SDLK_SLASH, KMOD_NONE, port_key::none},
        {SDLK_F1, KMOD_LALT, port_key::none},
    };
    for (const press& p : presses)
        EXPECT_EQ(find_port_key(p.key, p.modifiers), p.action)
            << SDL_GetKeyName(p.key) << " with modifiers " << p.modifiers;
}

TEST(port_keys, the_volume_steps_by_3_db_down_to_silence_and_back)
{
    struct step {
        float from;
        int direction;
        float to;
    };
    // The rungs are 100 / 10^(k/20): 100, 89.125, ... 50.119, 44.668, ... 10, and then 0. A volume
    // between rungs counts as the nearest one before it steps: 89 is taken as 89.125 and goes up
    // to 100, not to 89.125, and 50 is taken as 50.119 and goes down to 44.668. Below 10 a step
    // lands on 10 or on 0.
    const step steps[] = {{100, 1, 100},      {100, -1, 89.125f}, {89.125f, 1, 100},  {89, 1, 100},
                          {50, -1, 44.668f},  {47, 1, 50.119f},   {11, -1, 10},      {10, -1, 0},
                          {0, -1, 0},         {0, 1, 10},         {5, 1, 10},        {5, -1, 0}};
    for (const step& s : steps)
        EXPECT_NEAR(step_volume(s.from, s.direction), s.to, 0.01) << s.from << (s.direction > 0 ? " up" : " down");
    int steps_down = 0;
    // Walks the whole ladder by the function's own results, so an error that builds up from rung
    // to rung would show in the count of steps.
    for (float v = 100; v > 0; v = step_volume(v, -1), ++steps_down) {
        const float next = step_volume(v, -1);
        if (next > 0) {
            // Silence has no ratio in dB, so the last step, from 10 to 0, is left out here.
            EXPECT_NEAR(20 * std::log10(volume_gain(v) / volume_gain(next)), 3.0, 0.01) << "from " << v;
        }
        // Holds for the last step too: up from 0 is 10, the rung it came from.
        EXPECT_NEAR(step_volume(next, 1), v, 0.01) << "back up from " << next;
    }
    EXPECT_EQ(steps_down, 21);  // 20 steps of 3 dB from 100 to 10, then off
}

TEST(port_keys, the_title_tells_pause_and_mute_while_they_last_and_a_new_volume_for_two_seconds)
{
    machine_start_virtual(nullptr);
    reset_port_state();
    char text[96];
    // Full volume, sound on and the show running are the normal state, which the title doesn't
    // mention.
    describe_port_state(0, text, sizeof text);
    EXPECT_STREQ(text, "");
    apply_port_key(port_key::pause, 1000);
    apply_port_key(port_key::mute, 1000);
    describe_port_state(1000, text, sizeof text);
    EXPECT_STREQ(text, "paused, muted");
    apply_port_key(port_key::volume_down, 2000);  // a step unmutes
    EXPECT_FALSE(sound_muted());
    describe_port_state(3999, text, sizeof text);
    // 1999 ms after the step the volume still shows, its 89.125 rounded to a whole percent.
    EXPECT_STREQ(text, "paused, volume 89%");
    apply_port_key(port_key::pause, 4000);
    describe_port_state(4000, text, sizeof text);
    // At 4000 the volume's two seconds are just over, so the end of the span is not part of it.
    // The title has no word for playing on, unlike the status line.
    EXPECT_STREQ(text, "");
    reset_port_state();
}

TEST(status, the_pause_line_stays_while_paused_and_the_key_help_until_pressed_again)
{
    machine_start_virtual(nullptr);
    reset_port_state();
    // The status lines are shared by the whole program, so this test keeps to times of its own,
    // well away from the others'.
    const uint64_t t = 2000000;
    const char* lines[overlay_most_lines];
    apply_port_key(port_key::pause, t);
    ASSERT_EQ(current_overlay(t + 60000, lines), 1) << "a minute on, still paused";
    EXPECT_STREQ(lines[0], "paused");
    apply_port_key(port_key::pause, t + 61000);
    ASSERT_EQ(current_overlay(t + 61000, lines), 1);
    EXPECT_STREQ(lines[0], "playing");
    EXPECT_EQ(current_overlay(t + 63001, lines), 0) << "playing shows two seconds, as every other line";

    const char* keys[] = {"Keys:", "M: mutes and unmutes the sound"};
    set_key_help(keys, 2);
    // Taken at the same moment as the key press, so no line running out can account for the
    // difference.
    const uint64_t before = status_generation(t + 64000);
    apply_port_key(port_key::help, t + 64000);
    EXPECT_NE(status_generation(t + 64000), before) << "shown is a change to draw";
    show_status(status_kind::sound, "sound muted", t + 64000);
    // This asks about a later moment than the next check does. A line that has run out must be
    // passed over by its time, not thrown away by the query, or the four lines below could not be
    // found.
    ASSERT_EQ(current_overlay(t + 100000, lines), 2) << "the help stays; the line went after two seconds";
    // Two lines of help, the empty one and the sound's.
    ASSERT_EQ(current_overlay(t + 64001, lines), 4);
    EXPECT_STREQ(lines[1], "M: mutes and unmutes the sound");
    EXPECT_STREQ(lines[2], "") << "a gap between the help and the status lines";
    EXPECT_STREQ(lines[3], "sound muted");
    apply_port_key(port_key::help, t + 101000);
    EXPECT_EQ(current_overlay(t + 101000, lines), 0);
    // Takes the help's lines away again, so that no later test finds them.
    set_key_help(keys, 0);
    reset_port_state();
}

TEST(status, a_line_wider_than_the_picture_goes_on_in_the_next_indented)
{
    const char* lines[] = {"F12: writes the picture as the window shows it, in its border"};
    status_image wide, narrow;
    // The line is 61 characters, 61 * 6 - 1 + 8 = 373 dots wide. At 3 pixels a dot that is 1119,
    // which fits in 1280 less a margin of 24 on each side; at 1 pixel a dot, 373 is more than the
    // 304 left of 320.
    render_status(lines, 1, screen_rect{0, 0, 1280, 960}, &wide);
    render_status(lines, 1, screen_rect{0, 0, 320, 240}, &narrow);
    // A line takes 11 dots, less the 2 of spacing after the last one, with 3 dots of padding above
    // and below.
    EXPECT_EQ(wide.h, (11 - 2 + 6) * 3) << "one line where it fits";
    EXPECT_LE(narrow.x + narrow.w, 320 - 8) << "within the picture, as far from its right as from its left";
    EXPECT_EQ(narrow.h, 2 * 11 - 2 + 6) << "two lines at 320 wide";
}

TEST(pause, the_show_s_clock_stands_still_while_the_wall_clock_runs_on)
{
    machine_start_virtual(nullptr);
    // Moves the clock off its start, so that a pause which set it back to zero would be noticed.
    clock_sleep_until(5000000);
    const clock_time show = clock_now(), wall = clock_wall_now();
    machine_set_paused(true);
    clock_sleep_wall(2000000000);
    // The equalities are exact because the virtual machine's time moves by what is slept and not
    // by how long the test takes.
    EXPECT_EQ(clock_now(), show);
    EXPECT_EQ(clock_wall_now(), wall + 2000000000);
    machine_set_paused(false);
    // Going on must not make up for the pause: the show's clock continues from where it stood.
    EXPECT_EQ(clock_now(), show);
    clock_sleep_until(show + 1000000);
    EXPECT_EQ(clock_now(), show + 1000000);
    // The wall clock has the 2000000000 of the pause and the 1000000 slept since; the show's clock
    // has just the latter.
    EXPECT_EQ(clock_wall_now(), wall + 2001000000);
}

TEST(screenshot, as_seen_is_the_window_s_picture_at_4_to_3_in_its_border_at_least_960x720)
{
    struct window {
        int w, h;
        int image_w, image_h;  // the picture and its border, as fit_screen places them
    };
    // The border is 1/64 of the picture's width on each side. At the least size that is 960 / 64 =
    // 15, so 960x720 becomes 990x750, even for a window of 1x1. In 1600x1200 the height decides: a
    // picture of 1536x1152 with a border of 24 makes 1584x1200.
    const window windows[] = {{960, 720, 990, 750}, {320, 200, 990, 750}, {1, 1, 990, 750},
                              {1600, 1200, 1584, 1200}, {2560, 1080, 1424, 1078}};
    const test_screen screen;
    for (const window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.w << "x" << w.h);
        // Needed in each round: with the last round's file still there, the new one would be 002
        // and the old one would be read again.
        remove_screenshots();
        ASSERT_TRUE(write_screenshot_as_seen(screen.view(), w.w, w.h));
        const rgb_png png = read_png("quobind-001.png");
        ASSERT_EQ(png.width, w.image_w);
        ASSERT_EQ(png.height, w.image_h);
        // Works back from the whole width, which is 66/64 of the picture's: 990 * 64 / 66 = 960,
        // and 960 / 64 = 15.
        const int border = std::max(1, (png.width * 64 / 66) / 64);
        // The last column of the border here and the first pixel of the picture below fix the edge
        // to the pixel.
        for (const auto& [x, y] : {std::pair{0, 0}, {png.width - 1, png.height - 1}, {border - 1, png.height / 2}})
            EXPECT_EQ(png.at(x, y)[2], 255) << "border at " << x << "," << y;
        for (const auto& [x, y] : {std::pair{border, border}, {png.width / 2, png.height / 2},
                                   {png.width - border - 1, png.height - border - 1}})
            EXPECT_EQ(png.at(x, y)[0], 255) << "picture at " << x << "," << y;
    }
}

TEST(screenshot, the_raw_frame_is_indexed_and_no_screenshot_replaces_a_file)
{
    remove_screenshots();
    const test_screen screen;
    { std::FILE* existing = std::fopen("quobind-001.png", "w"); std::fputs("mine", existing); std::fclose(existing); }
    ASSERT_TRUE(write_screenshot_raw(screen.view()));
    ASSERT_TRUE(write_screenshot_as_seen(screen.view(), 960, 720));
    // Still the four bytes of "mine": the name was taken, so the file was left alone.
    EXPECT_EQ(std::filesystem::file_size("quobind-001.png"), 4u);
    // Both kinds of screenshot count on in one series, each taking the next free number: the raw
    // frame 002, the one as seen 003.
    const rgb_png raw = read_png("quobind-002.png");
    EXPECT_EQ(raw.width, 320);
    EXPECT_EQ(raw.height, 200);
    EXPECT_EQ(raw.at(0, 0)[0], 255);  // no border: the picture from its first pixel
    EXPECT_EQ(read_png("quobind-003.png").width, 990);
    test_screen text;
    vga_view off = text.view();
    off.mode = vga_mode::text;
    off.width = 0;
    EXPECT_FALSE(write_screenshot_raw(off));
    // A refused screenshot leaves no empty file behind and uses up no number.
    EXPECT_FALSE(std::filesystem::exists("quobind-004.png"));
}

TEST(screenshot, goes_to_the_folder_set_made_as_needed_and_names_it_or_says_why_not)
{
    const test_screen screen;
    screenshot_outcome outcome;
    // Neither folder need exist yet: both levels are made when the screenshot is written. The
    // spaces check that the name is taken whole.
    set_screenshot_folder("shots/of the show");
    ASSERT_TRUE(write_screenshot_raw(screen.view(), &outcome));
    EXPECT_EQ(outcome.text, "screenshot saved as shots/of the show/quobind-001.png");
    EXPECT_EQ(read_png("shots/of the show/quobind-001.png").width, 320);
    { std::FILE* file = std::fopen("not-a-folder", "w"); std::fclose(file); }
    // A path through an ordinary file can't be made into a folder, which gives a failure with a
    // known system message.
    set_screenshot_folder("not-a-folder/shots");
    EXPECT_FALSE(write_screenshot_raw(screen.view(), &outcome));
    EXPECT_EQ(outcome.text, "screenshot not saved: Not a directory");
    // The home folder is shown as ~, the current one not at all.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", std::filesystem::current_path().c_str(), 1);
    set_screenshot_folder((std::filesystem::current_path() / "shots").string());
    ASSERT_TRUE(write_screenshot_raw(screen.view(), &outcome));
    // Number 001 again, as the earlier screenshot lies a folder deeper and each folder is numbered
    // by itself.
    EXPECT_EQ(outcome.text, "screenshot saved as ~/shots/quobind-001.png");
    setenv("HOME", home.c_str(), 1);
    // The current folder must be empty of screenshots for the next one to be 001.
    remove_screenshots();
    set_screenshot_folder(".");
    ASSERT_TRUE(write_screenshot_raw(screen.view(), &outcome));
    EXPECT_EQ(outcome.text, "screenshot saved as quobind-001.png");
    set_screenshot_folder("");
}

TEST(status, each_change_shows_for_two_seconds_one_line_a_kind_oldest_first)
{
    const uint64_t t = 1000000;  // far from the other tests' times
    const char* lines[status_most_lines];
    const uint64_t before = status_generation(t);
    show_status(status_kind::sound, "sound muted", t);
    show_status(status_kind::screenshot, "screenshot saved as quobind-001.png", t + 100);
    EXPECT_NE(status_generation(t + 100), before);
    ASSERT_EQ(current_status(t + 100, lines), 2);
    EXPECT_STREQ(lines[0], "sound muted");
    EXPECT_STREQ(lines[1], "screenshot saved as quobind-001.png");
    // The volume stepping replaces the sound's line, which goes after the screenshot's now.
    show_status(status_kind::sound, "volume 89%", t + 500);
    ASSERT_EQ(current_status(t + 500, lines), 2);
    EXPECT_STREQ(lines[0], "screenshot saved as quobind-001.png");
    EXPECT_STREQ(lines[1], "volume 89%");
    // The last millisecond with both lines: the screenshot's came at t + 100 and is gone at t +
    // 2100. The volume's time counts from its own call at t + 500, not from that of the line it
    // replaced.
    const uint64_t both = status_generation(t + 2099);
    ASSERT_EQ(current_status(t + 2100, lines), 1) << "the screenshot's line stays two seconds";
    // Nothing was shown in between, so the generation has to follow from the time asked about. A
    // caller that redraws only on a new generation would otherwise leave the old line standing.
    EXPECT_NE(status_generation(t + 2100), both) << "a line gone is a change to draw";
    EXPECT_EQ(current_status(t + 2500, lines), 0);
    // One line of each kind, a millisecond apart, so that their order is certain and the newest
    // must come last.
    for (int k = 0; k < static_cast<int>(status_kind::count); ++k)
        show_status(static_cast<status_kind>(k), std::to_string(k).c_str(), t + 3000 + k);
    ASSERT_EQ(current_status(t + 3010, lines), status_most_lines);
    EXPECT_STREQ(lines[status_most_lines - 1], std::to_string(static_cast<int>(status_kind::count) - 1).c_str());
    EXPECT_EQ(current_status(t + 6000, lines), 0);
}

TEST(status, the_overlay_is_a_small_panel_at_the_picture_s_top_left_its_dots_whole_pixels)
{
    struct picture_case {
        screen_rect picture;
        int dot;  // output pixels a side of one dot of the font
    };
    // The dot grows with the picture's height and is a whole number of pixels, so the letters stay
    // sharp: 240 gives 1, 690 gives 2 and 1063 gives 3.
    const picture_case cases[] = {
        {{19, 15, 921, 690}, 2},     // a window of 960x720
        {{0, 0, 320, 240}, 1},       // never less than one
        {{231, 8, 1418, 1063}, 3},   // fullscreen at 1920x1080
    };
    const char* lines[] = {"paused", "volume 56%"};
    for (const picture_case& c : cases) {
        SCOPED_TRACE(c.picture.h);
        status_image image;
        render_status(lines, 2, c.picture, &image);
        EXPECT_EQ(image.x, c.picture.x + 8 * c.dot);
        EXPECT_EQ(image.y, c.picture.y + 8 * c.dot);
        // Ten letters of 6 dots less the last one's gap, and 4 dots either side.
        EXPECT_EQ(image.w, (10 * 6 - 1 + 8) * c.dot);
        // Two lines are 2 * 11 - 2 + 6 = 26 dots, so 52 pixels at 2 a dot.
        EXPECT_EQ(image.h, (2 * 11 - 2 + 6) * c.dot);
        EXPECT_LT(image.w, c.picture.w / 3) << "not small";
        // One 32-bit pixel for each place, with no padding at the end of a row; the indexing below
        // relies on it.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.w) * image.h);
        // The panel shows through inside its outline; a dot of the letters is opaque: the top of
        // the p's stem.
        const int edge = std::max(1, c.dot / 2);
        // The first pixel inside the outline on both axes. Alpha is the top byte, and the panel's
        // must lie between mostly covering and opaque.
        EXPECT_LT(image.pixels[static_cast<size_t>(edge) * image.w + edge] >> 24, 0xFFu);
        EXPECT_GT(image.pixels[static_cast<size_t>(edge) * image.w + edge] >> 24, 0xA0u);
        // Down 3 dots of padding and 2 more to where the small p begins, and in by the 4 dots of
        // padding at the left.
        EXPECT_EQ(image.pixels[static_cast<size_t>(3 * c.dot + 2 * c.dot) * image.w + 4 * c.dot] >> 24, 0xFFu);
    }
    status_image nothing;
    render_status(lines, 0, cases[0].picture, &nothing);
    EXPECT_EQ(nothing.w, 0);
    // Blended over an output, it changes only its own place there.
    status_image image;
    const char* odd[] = {"\xC3\xA9t\xC3\xA9"};  // not ASCII: a question mark a character
    render_status(odd, 1, screen_rect{0, 0, 320, 240}, &image);
    // The text is five bytes but three characters, so 25 pixels; a question mark a byte would make
    // 37.
    EXPECT_EQ(image.w, (3 * 6 - 1 + 8));
    std::vector<uint32_t> out(64 * 48, 0x00FFFFFF);
    // The panel is 25x15 at 8,8 and so lies wholly inside the 64x48 output. The last argument is
    // the length of a row in bytes.
    blend_status(image, reinterpret_cast<uint8_t*>(out.data()), 64, 48, 64 * 4);
    EXPECT_EQ(out[0], 0x00FFFFFFu);
    EXPECT_LT(out[static_cast<size_t>(image.y + 1) * 64 + image.x + 1] & 0xFF, 0x60u) << "the panel darkens what is under it";
    // Over black the box still shows: its outline and its panel are lighter than the picture.
    std::vector<uint32_t> black(64 * 48, 0);
    blend_status(image, reinterpret_cast<uint8_t*>(black.data()), 64, 48, 64 * 4);
    EXPECT_GT(black[static_cast<size_t>(image.y) * 64 + image.x] & 0xFF, 0x60u) << "the outline";
    EXPECT_GT(black[static_cast<size_t>(image.y + 1) * 64 + image.x + 1] & 0xFF, 0x18u) << "the panel";
    // The row just below the panel, and after it the column just to its right, must be untouched:
    // one row or column too many would darken them.
    EXPECT_EQ(out[static_cast<size_t>(image.y + image.h) * 64 + image.x], 0x00FFFFFFu);
    EXPECT_EQ(out[static_cast<size_t>(image.y) * 64 + image.x + image.w], 0x00FFFFFFu);
}
