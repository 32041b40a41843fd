// What the window shows and does for its viewer, in real time on a virtual X display (Xvfb),
// checked through the window itself (the tests' X helper, xdotool) and through the show's own
// record of the pictures it drew (DEMO_LOG), against the capture tool's frames.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <png.h>

#include <filesystem>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// The whole show (with the title picture, or as demo-vga runs it) as the capture tool runs it:
// each frame's hash and each part's first event.
struct captured_show {
    std::map<int64_t, std::string> hashes;
    std::map<std::string, int64_t> part_frames;
    std::map<std::string, log_event> parts;
};

const captured_show& captured(bool vga = false)
{
    static captured_show shows[2];
    captured_show& show = shows[vga ? 1 : 0];
    if (!show.hashes.empty())
        return show;
    std::vector<std::string> args = {"--hashes", "hashes.txt"};
    if (vga)
        args.push_back("--no-title");
    const capture_run run = run_capture(args);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream in(run.dir + "/hashes.txt");
    int64_t n = 0;
    std::string hash;
    while (in >> n >> hash)
        show.hashes[n] = hash;
    for (const log_event& e : run.all("part")) {
        show.part_frames[e.text("name")] = e.frame;
        show.parts[e.text("name")] = e;
    }
    return show;
}

// The pictures a captured show shows from frame `start` on.
std::set<std::string> pictures_from(const captured_show& show, int64_t start)
{
    std::set<std::string> own;
    for (auto it = show.hashes.lower_bound(start); it != show.hashes.end(); ++it)
        own.insert(it->second);
    return own;
}

// The show's record so far (started with DEMO_LOG=log.jsonl), once `done` holds for it or
// after `seconds`.
std::vector<log_event> log_when(const show_process& show, const std::function<bool(const std::vector<log_event>&)>& done,
                                double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<log_event> events;
    while (std::chrono::steady_clock::now() < deadline) {
        events = read_log_file(show.dir + "/log.jsonl");
        if (done(events))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return events;
}

std::vector<log_event> only(const std::vector<log_event>& events, const std::string& kind)
{
    std::vector<log_event> out;
    for (const log_event& e : events)
        if (e.event == kind)
            out.push_back(e);
    return out;
}

// True once the window has drawn frame `n` or a later one.
std::function<bool(const std::vector<log_event>&)> drawn_up_to(int64_t n)
{
    return [n](const std::vector<log_event>& events) {
        for (const log_event& e : events)
            if (e.event == "drawn" && e.frame >= n)
                return true;
        return false;
    };
}

}  // namespace

TEST_F(realtime, a_show_started_at_a_part_draws_only_that_part_s_own_pictures_from_the_first)
{
    // The parts that showed the picture of the part before them for a frame or two.
    const captured_show& whole = captured();
    std::set<std::string> opened_on;
    for (const char* part : {"logo_slide", "mosaic_plasma", "banded_plasma_wipe", "picture_morph", "credits_scroller"}) {
        SCOPED_TRACE(part);
        const int64_t start = whole.part_frames.at(part);
        const std::set<std::string> own = pictures_from(whole, start);
        const show_process show = start_show(DEMO_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", part});
        const std::vector<log_event> drawn = only(log_when(show, drawn_up_to(start + 35), 120), "drawn");
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
        ASSERT_GE(drawn.size(), 2u);
        // The window opens on the cleared screen, the same for every part.
        EXPECT_EQ(drawn[0].frame, -1);
        EXPECT_NE(drawn[0].text("hash"), whole.hashes.at(start - 1)) << "opened on the last picture before the part";
        opened_on.insert(drawn[0].text("hash"));
        for (size_t i = 1; i < drawn.size(); ++i) {
            EXPECT_GE(drawn[i].frame, start);
            EXPECT_EQ(own.count(drawn[i].text("hash")), 1u) << "frame " << drawn[i].frame << " is not the part's own";
        }
    }
    EXPECT_EQ(opened_on.size(), 1u);
}

namespace {

// What the pointer shows over the window, once it is `expected` or after `seconds`.
std::string cursor_when(const std::string& expected, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string state;
    while (std::chrono::steady_clock::now() < deadline) {
        state = run_helper("cursor QUOBIND");
        if (state == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return state;
}

double seconds_from(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

TEST_F(realtime, the_pointer_hides_in_fullscreen_at_once_and_in_a_window_once_it_has_rested_two_seconds)
{
    {
        const show_process show = start_show(DEMO_VGA_PATH, {}, {"--fullscreen"});
        ASSERT_EQ(size_when("1280x1024\n", 10), "1280x1024\n");
        const auto moved = std::chrono::steady_clock::now();
        run_helper("pointer QUOBIND 600 500");
        EXPECT_EQ(cursor_when("hidden\n", 5), "hidden\n");
        EXPECT_LT(seconds_from(moved), 1.5) << "hidden only as in a window, after the pointer rested";
        EXPECT_EQ(run_helper("close QUOBIND"), "ok");
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
    const show_process show = start_show(DEMO_VGA_PATH);
    ASSERT_EQ(run_helper("size QUOBIND 10"), "960x720\n");
    for (const char* place : {"400 300", "420 310"}) {
        SCOPED_TRACE(place);
        const auto moved = std::chrono::steady_clock::now();
        run_helper(std::string("pointer QUOBIND ") + place);
        // Shown again at the show's next look at its events; a loaded machine may take longer.
        const std::string over = cursor_when("shown\n", 1.5);
        if (seconds_from(moved) < 1.5) {
            EXPECT_EQ(over, "shown\n") << "hidden while it moves";
        }
        EXPECT_EQ(cursor_when("hidden\n", 10), "hidden\n");
        EXPECT_GT(seconds_from(moved), 1.9) << "hidden before it rested two seconds";
    }
    EXPECT_EQ(run_helper("close QUOBIND"), "ok");
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
}

TEST_F(realtime, the_window_has_the_icon_of_the_menu_entry)
{
    // The icon installed for the menu entry at 64x64, as RGBA.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, DEMO_ICON_PATH));
    image.format = PNG_FORMAT_RGBA;
    std::string expected(PNG_IMAGE_SIZE(image), '\0');
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, expected.data(), 0, nullptr));
    for (const char* program : {DEMO_PATH, DEMO_VGA_PATH}) {
        SCOPED_TRACE(program);
        const show_process show = start_show(program);
        ASSERT_NE(run_helper("size QUOBIND 10"), "failed");
        EXPECT_EQ(run_helper("icon QUOBIND " + show.dir + "/icon.rgba"), "64x64\n");
        EXPECT_TRUE(file_text(show.dir + "/icon.rgba") == expected) << "not the menu entry's icon";
        EXPECT_EQ(run_helper("close QUOBIND"), "ok");
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

TEST_F(realtime, the_border_s_colour_fills_the_whole_window_around_the_picture_in_both_drawing_paths)
{
    // The credits' border is teal (0, 73, 73) throughout. Each case: the window's size, then
    // points outside the border's ring (the window's edges) and, last, one on the ring.
    struct window_case {
        const char* size;
        std::string points;
    };
    const window_case cases[] = {
        {"960x720", "0 0 2 360 958 360 480 0 480 719 10 360"},     // the default: slivers of 5 and 1 pixels
        {"1200x700", "0 0 5 350 1195 350 1199 699 600 699 140 350"},  // wider than 4:3
    };
    for (const char* presentation : {"framebuffer", "gpu"}) {
#ifdef __SANITIZE_THREAD__
        if (presentation[0] == 'g')
            continue;  // Mesa's rasteriser, whose threads ThreadSanitizer cannot follow
#endif
        for (const window_case& c : cases) {
            SCOPED_TRACE(std::string(presentation) + " " + c.size);
            const show_process show = start_show(DEMO_VGA_PATH, {std::string("DEMO_PRESENTATION=") + presentation},
                                                 {"--from", "credits_scroller", "--window", c.size});
            ASSERT_EQ(run_helper(window_after_a_run_up), std::string(c.size) + "\n");
            // The credits' first picture, once the window has drawn it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            std::string seen;
            do {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                seen = run_helper("pixels QUOBIND " + c.points);
            } while (seen.find("004949") == std::string::npos && std::chrono::steady_clock::now() < deadline);
            EXPECT_EQ(seen, "004949 004949 004949 004949 004949 004949\n");
            EXPECT_EQ(run_helper("close QUOBIND"), "ok");
            expect_left_through_the_exit_path(show, wait_for_end(show, 10));
        }
    }
}

TEST_F(realtime, a_window_larger_than_the_display_is_made_to_fit_it_with_a_line_that_says_so)
{
    struct asked {
        const char* size;
        const char* opened;
        const char* line;  // on standard error, or "" for none
    };
    const asked cases[] = {
        {"16384x16384", "1024x1024", "quobind-vga: a window of 16384x16384 does not fit the display; it opens at 1024x1024.\n"},
        {"2560x1024", "1280x512", "quobind-vga: a window of 2560x1024 does not fit the display; it opens at 1280x512.\n"},
        {"1280x1024", "1280x1024", ""},  // the whole display of the test's X server
    };
    for (const asked& a : cases) {
        SCOPED_TRACE(a.size);
        const show_process show = start_show(DEMO_VGA_PATH, {}, {"--window", a.size});
        EXPECT_EQ(run_helper("size QUOBIND 10"), std::string(a.opened) + "\n");
        EXPECT_EQ(run_helper("close QUOBIND"), "ok");
        const int status = wait_for_end(show, 10);
        EXPECT_EQ(output_of(show, "stderr.txt"), a.line);
        expect_left_through_the_exit_path(show, status);
    }
}

namespace {

// The frame at which the record's part `name` began, or -1.
int64_t part_frame(const std::vector<log_event>& events, const std::string& name)
{
    for (const log_event& e : events)
        if (e.event == "part" && e.text("name") == name)
            return e.frame;
    return -1;
}

}  // namespace

TEST_F(realtime_keys, ten_f12_presses_change_no_part_s_start_frame)
{
    // The dissolve counts its retraces: a press that held the show up would end it late. A
    // screenshot made on the show's thread held it up for about three retraces a press, forty
    // over the ten; one that held it a retrace would cost ten. A retrace the show oversleeps
    // (the system or the window's drawing waking it late) is still counted
    // (vga_note_late_wake), but one that passes while the show itself works cannot be: on a
    // loaded machine, where the screenshots' own work takes a core from the show, or under a
    // sanitizer, the part may end a few retraces late, never early.
    const captured_show& whole = captured();
    const show_process show = start_show(DEMO_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "random_dissolve"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    EXPECT_TRUE(send_keys(std::vector<std::string>(10, "F12")));
    const std::vector<log_event> events = log_when(
        show, [](const std::vector<log_event>& e) { return part_frame(e, "plasma_orbit_trails") >= 0; }, 60);
    const int64_t expected = whole.part_frames.at("plasma_orbit_trails");
    EXPECT_GE(part_frame(events, "plasma_orbit_trails"), expected) << "the dissolve ended early";
    EXPECT_LT(part_frame(events, "plasma_orbit_trails"), expected + 10) << "the presses held the show up";
    EXPECT_EQ(screenshot_size(show, 10), "990x750");
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
}

TEST_F(realtime_keys, a_screenshot_that_cannot_be_written_whole_leaves_no_file_and_says_so)
{
    // Files of at most 300 KB, as a disk with that much left: the title's staging fits (260
    // KB), its screenshot as seen does not (three quarters of a megabyte), the raw frame does.
    // F12 once the window shows the title picture faded in (the picture the capture tool shows
    // most often in the title, held for 256 retraces, 4.3 s), not while it is dark and small.
    const captured_show& whole = captured();
    std::map<std::string, int> shown;
    for (auto it = whole.hashes.begin(); it != whole.hashes.lower_bound(whole.part_frames.at("logo_slide")); ++it)
        ++shown[it->second];
    const std::string held = std::max_element(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->first;
    const show_process show = start_show(
        "/bin/sh", {"DEMO_LOG=log.jsonl"}, {"-c", "trap '' XFSZ; ulimit -f 600; exec \"$0\"", DEMO_PATH});
    ASSERT_EQ(run_helper("size QUOBIND 10"), "960x720\n");
    const auto drawn_held = [&](const std::vector<log_event>& events) {
        for (const log_event& e : events)
            if (e.event == "drawn" && e.text("hash") == held)
                return true;
        return false;
    };
    ASSERT_TRUE(drawn_held(log_when(show, drawn_held, 60))) << "the title picture was never shown whole";
    EXPECT_TRUE(send_keys({"F12"}));
    EXPECT_EQ(title_when("QUOBIND - screenshot not saved: File too large\n"),
              "QUOBIND - screenshot not saved: File too large\n");
    EXPECT_FALSE(std::filesystem::exists(show.dir + "/quobind-001.png")) << "a partial file stayed";
    EXPECT_TRUE(send_keys({"shift+F12"}));
    EXPECT_EQ(screenshot_size(show, 1), "640x480") << "the next screenshot takes the number left free";
    press_quit_key();
    const int status = wait_for_end(show, 10);
    EXPECT_EQ(output_of(show, "stderr.txt").find("libpng"), std::string::npos) << output_of(show, "stderr.txt");
    expect_left_through_the_exit_path(show, status);
}

namespace {

// What the window shows, as the tests' helper reads it: bytes R, G, B, row by row.
struct window_picture {
    int w = 0, h = 0;
    std::string rgb;
    bool operator==(const window_picture&) const = default;
};

window_picture picture_of_window(const show_process& show)
{
    window_picture picture;
    const std::string path = show.dir + "/window.ppm";
    if (run_helper("picture QUOBIND " + path) != "ok")
        return picture;
    const std::string bytes = file_text(path);
    std::istringstream header(bytes);
    std::string magic;
    int most = 0;
    header >> magic >> picture.w >> picture.h >> most;
    const size_t size = static_cast<size_t>(picture.w) * picture.h * 3;
    if (magic == "P6" && bytes.size() >= size)
        picture.rgb = bytes.substr(bytes.size() - size);
    return picture;
}

// The window's picture once `wanted` holds for it, or the last one after `seconds`.
window_picture picture_when(const show_process& show, const std::function<bool(const window_picture&)>& wanted,
                            double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    window_picture picture;
    do {
        picture = picture_of_window(show);
        if (!picture.rgb.empty() && wanted(picture))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < deadline);
    return picture;
}

// The smallest rectangle holding every pixel in which two pictures of one size differ:
// x, y, w, h; w 0 when they are the same.
std::vector<int> difference(const window_picture& a, const window_picture& b)
{
    int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const size_t at = (static_cast<size_t>(y) * a.w + x) * 3;
            if (a.rgb.compare(at, 3, b.rgb, at, 3) != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    return x1 < 0 ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

TEST_F(realtime_keys, the_status_overlay_shows_a_change_for_two_seconds_over_the_picture_but_not_in_screenshots)
{
    struct overlay_case {
        const char* presentation;
        bool fullscreen;
    };
    const overlay_case cases[] = {{"framebuffer", false}, {"gpu", false}, {"framebuffer", true}};
    for (const overlay_case& c : cases) {
#ifdef __SANITIZE_THREAD__
        if (c.presentation[0] == 'g')
            continue;  // Mesa's rasteriser, whose threads ThreadSanitizer cannot follow
#endif
        SCOPED_TRACE(std::string(c.presentation) + (c.fullscreen ? " fullscreen" : " in a window"));
        // The screenshots in the current folder, which the overlay does not name: its line stays short.
        std::vector<std::string> args = {"--from", "credits_scroller", "--screenshots", "."};
        if (c.fullscreen)
            args.push_back("--fullscreen");
        const show_process show =
            start_show(DEMO_VGA_PATH, {std::string("DEMO_PRESENTATION=") + c.presentation}, args);
        const std::string size = c.fullscreen ? "1280x1024\n" : "960x720\n";
        ASSERT_NE(run_helper(window_after_a_run_up), "failed");
        EXPECT_EQ(size_when(size, 10), size);
        // Paused, the picture stands still; the pause's own line goes after two seconds.
        EXPECT_TRUE(send_keys({"p"}));
        EXPECT_EQ(title_when("QUOBIND - paused\n"), "QUOBIND - paused\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        const window_picture plain = picture_of_window(show);
        ASSERT_FALSE(plain.rgb.empty());
        // M and F12 change nothing of the picture: only the overlay's lines come.
        EXPECT_TRUE(send_keys({"m", "F12"}));
        const window_picture with_lines = picture_when(show, [&](const window_picture& p) { return !(p == plain); }, 5);
        const auto came = std::chrono::steady_clock::now();
        const std::vector<int> place = difference(plain, with_lines);
        ASSERT_GT(place[2], 0) << "no overlay";
        EXPECT_LT(place[0] + place[2], plain.w / 2) << "the overlay is small, at the top left";
        EXPECT_LT(place[1] + place[3], plain.h / 4);
        const window_picture after = picture_when(show, [&](const window_picture& p) { return p == plain; }, 6);
        EXPECT_TRUE(after == plain) << "the overlay stayed";
        EXPECT_GT(seconds_from(came), 1.0) << "the overlay went at once";
        // The screenshot taken while the overlay showed, and one taken without it, are the same.
        EXPECT_TRUE(send_keys({"F12"}));
        EXPECT_NE(screenshot_size(show, 2), "none");
        EXPECT_EQ(file_text(show.dir + "/quobind-001.png"), file_text(show.dir + "/quobind-002.png"))
            << "the overlay went into a screenshot";
        EXPECT_TRUE(send_keys({"p"}));
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

namespace {

// The record split at each part's start: the part's event and the window's pictures after it.
struct part_run {
    log_event part;
    std::vector<log_event> drawn;
};

std::vector<part_run> runs_of_parts(const std::vector<log_event>& events)
{
    std::vector<part_run> runs;
    for (const log_event& e : events) {
        if (e.event == "part")
            runs.push_back({e, {}});
        else if (e.event == "drawn" && !runs.empty())
            runs.back().drawn.push_back(e);
    }
    return runs;
}

// The number of parts begun in the record, as a condition to wait for.
std::function<bool(const std::vector<log_event>&)> parts_begun(size_t count, int64_t frames_after = 30)
{
    return [=](const std::vector<log_event>& events) {
        const std::vector<part_run> runs = runs_of_parts(events);
        return runs.size() >= count && !runs[count - 1].drawn.empty() &&
               runs[count - 1].drawn.back().frame >= runs[count - 1].part.frame + frames_after;
    };
}

// Each part run began where, and with the music where, the capture tool's did, and the window
// drew only that part's own pictures in it.
void expect_parts_as_captured(const std::vector<part_run>& runs, const captured_show& whole)
{
    for (const part_run& run : runs) {
        const std::string name = run.part.text("name");
        SCOPED_TRACE(name + " at frame " + std::to_string(run.part.frame));
        ASSERT_EQ(whole.parts.count(name), 1u);
        const log_event& expected = whole.parts.at(name);
        EXPECT_EQ(run.part.frame, expected.frame);
        EXPECT_EQ(run.part.text("song_position"), expected.text("song_position"));
        EXPECT_EQ(run.part.text("pattern_row"), expected.text("pattern_row"));
        const std::set<std::string> own = pictures_from(whole, expected.frame);
        for (const log_event& d : run.drawn) {
            if (d.frame >= 0) {
                EXPECT_EQ(own.count(d.text("hash")), 1u) << "frame " << d.frame << " is not the part's own";
            }
        }
    }
}

}  // namespace

TEST_F(realtime_keys, page_down_and_page_up_go_on_from_a_part_s_start_with_the_music_at_its_place)
{
    const captured_show& whole = captured(true);
    const show_process show = start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "spark_fire"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    // Each key once the part before it has drawn a while.
    const char* keys[] = {"Next", "Prior", "Prior"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        log_when(show, parts_begun(i + 1), 120);
        EXPECT_TRUE(send_keys({keys[i]}));
    }
    const std::vector<part_run> runs = runs_of_parts(log_when(show, parts_begun(4), 120));
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    std::vector<std::string> names;
    for (const part_run& run : runs)
        names.push_back(run.part.text("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"spark_fire", "plasma_bouncing_sprite", "spark_fire", "mosaic_plasma"}));
    expect_parts_as_captured(runs, whole);
}

TEST_F(realtime_keys, loop_plays_the_show_again_from_its_start_and_the_farewell_comes_once_at_the_end)
{
    const captured_show& whole = captured(true);
    const show_process show = start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "final_blur", "--loop"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    // The final blur lasts 3.2 s; then the logo slide again, from frame 0.
    const std::vector<log_event> events = log_when(show, parts_begun(2, 100), 120);
    EXPECT_EQ(run_helper("size QUOBIND"), "960x720\n") << "the window went";
    press_quit_key();
    const int status = wait_for_end(show, 10);
    size_t farewells = 0;
    for (size_t at = output_of(show).find(farewell_start); at != std::string::npos;
         at = output_of(show).find(farewell_start, at + 1))
        ++farewells;
    EXPECT_EQ(farewells, 1u) << output_of(show);
    expect_left_through_the_exit_path(show, status);
    const std::vector<part_run> runs = runs_of_parts(events);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].part.text("name"), "logo_slide");
    expect_parts_as_captured(runs, whole);
    for (const log_event& e : events)
        EXPECT_FALSE(e.event == "mode" && e.number("mode") == 0) << "the window closed between the runs";
}

TEST_F(realtime, display_n_opens_the_window_on_that_display_or_says_there_is_none)
{
    // Xvfb gives SDL a display for each X screen, all at 0,0: which screen a window lands on
    // cannot be told there, but the display whose bounds it is fitted to can.
    const x_display two = start_x_server("800x600");
    ASSERT_FALSE(two.name.empty());
    struct asked {
        const char* display;
        const char* size;
        const char* line;
    };
    const asked cases[] = {
        {"1", "800x600", "quobind-vga: a window of 960x720 does not fit the display; it opens at 800x600.\n"},
        {"0", "960x720", ""},
        {"2", "960x720", "quobind-vga: there is no display 2 (the displays are 0 to 1); the show opens on display 0.\n"},
    };
    for (const asked& a : cases) {
        SCOPED_TRACE(a.display);
        const show_process show = start_show(DEMO_VGA_PATH, {"DISPLAY=" + two.name}, {"--display", a.display});
        const std::string helper = "DISPLAY=" + two.name + " " X11_WINDOW_PATH " size QUOBIND 10";
        FILE* pipe = popen(helper.c_str(), "r");
        char size[32] = "";
        ASSERT_TRUE(pipe && std::fgets(size, sizeof size, pipe));
        pclose(pipe);
        EXPECT_EQ(std::string(size), std::string(a.size) + "\n");
        kill(show.pid, SIGTERM);
        const int status = wait_for_end(show, 10);
        EXPECT_EQ(output_of(show, "stderr.txt"), a.line);
        expect_left_through_the_exit_path(show, status);
    }
    kill(two.server, SIGTERM);
    waitpid(two.server, nullptr, 0);
}

TEST_F(realtime_keys, the_sound_devices_are_listed_and_one_that_is_not_there_is_said_once_and_the_show_plays_on)
{
    {
        const show_process show = start_show(DEMO_PATH, {"SDL_AUDIODRIVER=dummy"}, {"--list-audio-devices"});
        EXPECT_EQ(wait_for_end(show, 10), 0);
        EXPECT_EQ(output_of(show), "The devices of SDL's audio driver dummy, for --audio-device:\n"
                                   "  System audio output device\n");
        std::filesystem::remove_all(show.dir);
    }
    // ALSA's names, none of which is this; the show then plays in silence, in step, and says
    // so once however often it looks for the device again (a jump to another part does).
    const show_process show = start_show(DEMO_VGA_PATH, {"SDL_AUDIODRIVER=alsa", "DEMO_LOG=log.jsonl"},
                                         {"--audio-device", "no-such-device", "--from", "spark_fire"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    log_when(show, parts_begun(1), 60);
    EXPECT_TRUE(send_keys({"Next"}));
    const std::vector<part_run> runs = runs_of_parts(log_when(show, parts_begun(2), 60));
    press_quit_key();
    const int status = wait_for_end(show, 10);
    const std::string errors = output_of(show, "stderr.txt");
    EXPECT_EQ(errors.rfind("No audio device called \"no-such-device\": the show plays without sound (alsa's devices: ",
                           0),
              0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    expect_left_through_the_exit_path(show, status);
    ASSERT_EQ(runs.size(), 2u);
    expect_parts_as_captured(runs, captured(true));
}

namespace {

// A folder of the test's own for the remembered settings of several runs, removed at its end.
struct settings_home {
    std::string dir;
    settings_home()
    {
        dir = (std::filesystem::temp_directory_path() / "demo-settings-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            dir.clear();
    }
    ~settings_home()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string variable() const { return "XDG_CONFIG_HOME=" + dir; }
    std::string file() const { return dir + "/quobind/settings"; }
};

// Runs demo-vga with the settings of `home` and `args`, presses `keys` once its window is
// there, and leaves with Ctrl+Q; its standard error.
std::string run_with_settings(const settings_home& home, const std::vector<std::string>& args,
                              const std::vector<std::string>& keys, const std::string& place = "",
                              const std::string& title = "")
{
    const show_process show = start_show(DEMO_VGA_PATH, {home.variable()}, args);
    EXPECT_NE(run_helper("size QUOBIND 10"), "failed");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the window manager's moment
    if (!place.empty()) {
        EXPECT_EQ(run_helper("place QUOBIND"), place);
    }
    if (!title.empty()) {
        EXPECT_EQ(title_when(title), title);
    }
    if (!keys.empty()) {
        EXPECT_TRUE(send_keys(keys));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    press_quit_key();
    const int status = wait_for_end(show, 10);
    const std::string errors = output_of(show, "stderr.txt");
    expect_left_through_the_exit_path(show, status);
    return errors;
}

}  // namespace

TEST_F(realtime_keys, the_settings_changed_in_a_run_are_the_next_run_s_and_the_command_line_wins_for_its_run)
{
    const settings_home home;
    ASSERT_FALSE(home.dir.empty());
    // A run that changes nothing keeps no file.
    EXPECT_EQ(run_with_settings(home, {}, {}), "");
    EXPECT_FALSE(std::filesystem::exists(home.file()));
    // Moved, resized, the CRT look on, blended motion, the volume a step down and muted: all of it
    // kept.
    {
        const show_process show = start_show(DEMO_VGA_PATH, {home.variable()});
        ASSERT_EQ(run_helper("size QUOBIND 10"), "960x720\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const std::string move = "DISPLAY=" + display().name +
                                 " xdotool search --name '^QUOBIND' windowmove 100 80 windowsize 800 600";
        EXPECT_EQ(std::system(move.c_str()), 0);
        EXPECT_TRUE(send_keys({"c", "b", "minus", "m"}));
        EXPECT_EQ(title_when("QUOBIND - muted, volume 89%\n"), "QUOBIND - muted, volume 89%\n");
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
    const std::string kept = file_text(home.file());
    for (const char* line : {"\nwindow=800x600\n", "\nposition=100,80\n", "\nvolume=89.1\n", "\nmute=yes\n",
                             "\ncrt=yes\n", "\nmotion=blend\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " not in\n" << kept;
    // The next run opens so; its volume steps on from 89.1 (a step down: 79%), and C turns off
    // the CRT look it started with.
    run_with_settings(home, {}, {"c", "m", "minus"}, "100,80 800x600\n", "QUOBIND - muted\n");
    const std::string next = file_text(home.file());
    for (const char* line : {"\nvolume=79.4\n", "\nmute=no\n", "\ncrt=no\n", "\nmotion=blend\n"})
        EXPECT_NE(next.find(line), std::string::npos) << line << " not in\n" << next;
    // Options on the command line win for their run and are not kept (C after --crt turns the
    // look off, as the file has it: the file stays); --no-settings uses none and keeps none.
    const std::string before = file_text(home.file());
    run_with_settings(home, {"--window", "640x480", "--mute", "--volume", "30", "--crt", "--motion", "exact"}, {"c"},
                      "100,80 640x480\n", "QUOBIND - muted\n");
    EXPECT_EQ(file_text(home.file()), before);
    run_with_settings(home, {"--no-settings"}, {"plus", "F11", "F11", "c", "b"}, "", "QUOBIND\n");
    EXPECT_EQ(file_text(home.file()), before);
}

TEST_F(realtime_keys, a_damaged_line_costs_only_itself_and_a_fifo_in_the_file_s_place_does_not_hold_the_start)
{
    {
        const settings_home home;
        std::filesystem::create_directories(home.dir + "/quobind");
        std::ofstream(home.file()) << "window=800x600\nvolume=loud\nmute=yes\n";
        const std::string errors = run_with_settings(home, {}, {"m"}, "", "QUOBIND - muted\n");
        EXPECT_EQ(errors, "quobind-vga: in the settings in " + home.file() + ", line 2 is not understood and passed over.\n");
        EXPECT_EQ(file_text(home.file()), "window=800x600\nvolume=loud\nmute=no\n");
    }
    const settings_home home;
    std::filesystem::create_directories(home.dir + "/quobind");
    ASSERT_EQ(mkfifo(home.file().c_str(), 0644), 0);
    const std::string errors = run_with_settings(home, {}, {"m"}, "", "QUOBIND\n");
    EXPECT_EQ(errors, "quobind-vga: the settings in " + home.file() + " are not read (it is not a regular file): the "
                      "show starts with the defaults, and the file is left as it is.\n");
    EXPECT_TRUE(std::filesystem::is_fifo(home.file()));
}
