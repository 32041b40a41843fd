// The show in real time, in a window on a virtual X display (Xvfb), its music on the silent
// output: the window the first graphics mode opens, no display at all, the ways out of the
// show a desktop offers (closing the window, the quit key, the signals, the X server going
// away), each through the exit path, and the port's keys and options, keys sent with xdotool.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
TEST_F(realtime, the_first_graphics_mode_opens_a_960x720_window_and_closing_it_ends_the_show)
{
    const show_process show = start_show(DEMO_VGA_PATH);
    EXPECT_EQ(run_helper("size QUOBIND 10"), "960x720\n");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(run_helper("close QUOBIND"), "ok");
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
}

TEST_F(realtime, sigint_sigterm_sighup_and_sigquit_during_a_part_end_the_show_through_the_exit_path)
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        const show_process show = start_show(DEMO_PATH);
        EXPECT_EQ(run_helper("size QUOBIND 10"), "960x720\n");
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the title picture is fading in
        kill(show.pid, sig);
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

TEST_F(realtime, the_x_server_going_away_ends_the_show_through_the_exit_path)
{
    // The show's window and renderer over the X server; the framebuffer path is Xvfb's default.
    std::vector<std::string> killed;
    for (const char* presentation : {"framebuffer", "gpu"}) {
        SCOPED_TRACE(presentation);
#ifdef __SANITIZE_THREAD__
        // OpenGL on Xvfb is Mesa's rasteriser, whose threads ThreadSanitizer cannot follow.
        if (presentation[0] == 'g')
            continue;
#endif
        const x_display server = start_x_server();
        const show_process show = start_show(
            DEMO_VGA_PATH, {"DISPLAY=" + server.name, std::string("DEMO_PRESENTATION=") + presentation});
        const std::string helper = "DISPLAY=" + server.name + " " X11_WINDOW_PATH " size QUOBIND 10";
        EXPECT_EQ(std::system(helper.c_str()), 0) << "no window";
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the music plays, the logo slides in
        kill(server.server, SIGKILL);
        waitpid(server.server, nullptr, 0);
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
        killed.push_back(server.name.substr(1));
    }
    // What the killed servers left; kept till now so that no server here takes a dead one's number.
    for (const std::string& number : killed) {
        std::remove(("/tmp/.X11-unix/X" + number).c_str());
        std::remove(("/tmp/.X" + number + "-lock").c_str());
    }
}

TEST_F(realtime, with_no_display_the_show_says_so_unless_a_driver_that_shows_nothing_was_asked_for)
{
    const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // One line, with or without a session (where a Wayland display would be).
    for (const char* session : {"XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR=/tmp"}) {
        SCOPED_TRACE(session);
        std::vector<std::string> environment = no_display;
        environment.push_back(session);
        const show_process unseen = start_show(DEMO_PATH, environment);
        EXPECT_EQ(wait_for_end(unseen, 10), 1);
        EXPECT_EQ(output_of(unseen), "");
        EXPECT_EQ(output_of(unseen, "stderr.txt"), "Cannot open a window: no display.\n");
        std::error_code ignored;
        std::filesystem::remove_all(unseen.dir, ignored);
    }

    for (const char* asked : {"SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=x11,offscreen"}) {
        SCOPED_TRACE(asked);
        std::vector<std::string> environment = no_display;
        environment.push_back(asked);
        const show_process show = start_show(DEMO_VGA_PATH, environment);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(show.pid, SIGTERM);
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

TEST_F(realtime, started_with_a_standard_descriptor_closed_the_show_finds_the_null_device_there)
{
    // Otherwise the swap file or the X server's connection takes the number, and what is
    // written there (the farewell, a library's complaint) goes into it: into the X protocol,
    // where the show then hangs.
    struct closed_case {
        const char* program;
        int descriptor;
    };
    for (const closed_case& c : {closed_case{DEMO_VGA_PATH, 0}, closed_case{DEMO_PATH, 1}, closed_case{DEMO_VGA_PATH, 2}}) {
        SCOPED_TRACE("descriptor " + std::to_string(c.descriptor));
        const show_process show = start_show(c.program, {}, {"--from", "credits_scroller"}, c.descriptor);
        EXPECT_EQ(run_helper(window_after_a_run_up), "960x720\n");
        const std::string fd = "/proc/" + std::to_string(show.pid) + "/fd/" + std::to_string(c.descriptor);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(fd, error).string(), "/dev/null");
        kill(show.pid, SIGTERM);
        const int status = wait_for_end(show, 10);
        if (c.descriptor != 1) {
            expect_left_through_the_exit_path(show, status);
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(std::filesystem::exists(show.dir + "/swapfile.$$$"));
        std::filesystem::remove_all(show.dir, error);
    }
}

namespace {

// The parts of a log from part `from` on, up to the first of them that has no end in it: each
// with its first frame, its length in frames (to the next part) and the song position it
// begins at, and the frames its sync window lasts (-1: it has none).
struct part_span {
    std::string name;
    int64_t first;
    int64_t frames;
    int64_t song_position;
    int64_t window;
};

std::vector<part_span> part_spans(const std::vector<log_event>& events, const std::string& from)
{
    std::vector<part_span> spans;
    int64_t window_open = -1;
    for (const log_event& e : events) {
        if (e.event == "part") {
            if (!spans.empty())
                spans.back().frames = e.frame - spans.back().first;
            if (e.text("name") == from || !spans.empty())
                spans.push_back({e.text("name"), e.frame, -1, e.number("song_position"), -1});
        } else if (e.event == "window_open") {
            window_open = e.frame;
        } else if (e.event == "window_close" && !spans.empty()) {
            spans.back().window = e.frame - window_open;
        }
    }
    if (!spans.empty())
        spans.pop_back();
    return spans;
}

// Waits until the show's log holds part `name`; false after `seconds`.
bool wait_for_part(const std::string& log, const std::string& name, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const log_event& e : read_log_file(log))
            if (e.event == "part" && e.text("name") == name)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST_F(realtime, a_stop_longer_than_a_sync_window_is_a_pause_and_every_part_after_it_lasts_as_long)
{
    // The parts as they run without a stop, from the capture tool's run of the same show.
    const capture_run reference = run_capture({"--no-title", "--from", "spark_fire"});
    const std::vector<part_span> expected = part_spans(reference.events, "spark_fire");
    ASSERT_GE(expected.size(), 3u);

    // The silent output, whose music follows the clock: stopped for 11 s two seconds into the
    // spark fire (a sync window lasts at most 10.24 s), then on to the dissolve after the next
    // plasma. Had the clock run on through the stop, the spark fire would end at once and the
    // plasma after it begin late in the song.
    // A small window, so that drawing leaves the show on time under the sanitizers too.
    const show_process show =
        start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "spark_fire", "--window", "320x240"});
    const std::string log = show.dir + "/log.jsonl";
    ASSERT_TRUE(wait_for_part(log, "spark_fire", 120));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(show.pid, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(11));
    kill(show.pid, SIGCONT);
    EXPECT_TRUE(wait_for_part(log, expected[2].name, 60));
    kill(show.pid, SIGTERM);
    const int status = wait_for_end(show, 20);
    const std::vector<log_event> events = read_log_file(log);
    expect_left_through_the_exit_path(show, status);

    const std::vector<part_span> seen = part_spans(events, "spark_fire");
    ASSERT_EQ(seen.size(), 2u);
    // The stop is one stall of its length; a loaded machine may hold a sanitized show up for a
    // moment besides, which is a stall too, but a short one.
    int stops = 0;
    for (const log_event& e : events)
        if (e.event == "stall" && e.frame > seen[0].first && e.frame < seen[1].first) {
            if (e.number("ms") >= 11000)
                ++stops;
            else
                EXPECT_LT(e.number("ms"), 2000);
        }
    EXPECT_EQ(stops, 1) << "the stop was not taken as a stall";
    // In real time a sync window's end is seen at the next frame, a few late on a loaded
    // machine. The fade after it counts retraces: one overslept is still counted, but one
    // that passes while the show itself works (slow under a sanitizer on a loaded machine) is
    // missed. With the stop taken for time gone by, the spark fire's window lasted 911 frames
    // (591) and the plasma began a position late: well outside even the sanitizers' margin.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    constexpr int slack_in_twenty = 3;
#else
    constexpr int slack_in_twenty = 1;
#endif
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].name);
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_EQ(seen[i].song_position, expected[i].song_position);
        EXPECT_NEAR(seen[i].window, expected[i].window, 10);
        EXPECT_NEAR(seen[i].frames, expected[i].frames, 10 + expected[i].frames * slack_in_twenty / 20);
    }
}

TEST(options, wrong_options_end_with_status_2_and_help_and_version_say_what_they_should)
{
    struct wrong {
        const char* program;
        std::vector<std::string> args;
    };
    const wrong cases[] = {
        {DEMO_PATH, {"--bogus"}},          {DEMO_PATH, {"--volume", "101"}},   {DEMO_PATH, {"--volume", "-1"}},
        {DEMO_PATH, {"--volume"}},         {DEMO_PATH, {"--window", "0x10"}},  {DEMO_PATH, {"--window", "640"}},
        {DEMO_PATH, {"--window=64x48x"}},  {DEMO_PATH, {"--mute=yes"}},        {DEMO_PATH, {"--from", "nope"}},
        {DEMO_VGA_PATH, {"--from", "title_picture"}},
    };
    for (const wrong& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        const show_process show = start_show(c.program, {}, c.args);
        EXPECT_EQ(wait_for_end(show, 10), 2);
        EXPECT_EQ(output_of(show), "");
        EXPECT_NE(file_text(show.dir + "/stderr.txt"), "");
        std::filesystem::remove_all(show.dir);
    }
    struct asked {
        const char* program;
        const char* option;
        std::vector<std::string> said;
    };
    const asked answers[] = {
        {DEMO_PATH, "--version", {"quobind " DEMO_VERSION "\n"}},
        {DEMO_VGA_PATH, "--version", {"quobind-vga " DEMO_VERSION "\n"}},
        {DEMO_PATH, "--help",
         {"Photosensitivity warning", "--gentle", "F1 or ?", "Ctrl+Q", "--from PART", "--window WxH", "title_picture",
          "final_blur"}},
    };
    for (const asked& a : answers) {
        const show_process show = start_show(a.program, {}, {a.option});
        EXPECT_EQ(wait_for_end(show, 10), 0);
        for (const std::string& text : a.said)
            EXPECT_NE(output_of(show).find(text), std::string::npos) << a.option << " says no " << text;
        std::filesystem::remove_all(show.dir);
    }
}


TEST_F(realtime_keys, ctrl_q_leaves_at_any_frame_even_where_escape_does_nothing)
{
    struct moment {
        const char* program;
        std::vector<std::string> args;
        const char* where;
    };
    const moment moments[] = {
        {DEMO_PATH, {}, "the title picture"},
        {DEMO_PATH, {"--from", "credits_scroller"}, "the credits"},
        {DEMO_VGA_PATH, {"--from", "roll_down_reveal"}, "the roll-down"},
    };
    for (const moment& m : moments) {
        SCOPED_TRACE(m.where);
        const show_process show = start_show(m.program, {}, m.args);
        EXPECT_EQ(run_helper(window_after_a_run_up), "960x720\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(send_keys({"Escape"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_TRUE(still_running(show)) << "Escape ended the show where it is not looked for";
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

TEST_F(realtime_keys, pause_freezes_the_picture_and_the_clock_and_the_window_keeps_answering)
{
    // The final blur lasts 222 retraces, 3.2 s: paused for 2.5 s in it, the show lasts 5.7 s.
    const show_process show = start_show(DEMO_VGA_PATH, {}, {"--from", "final_blur", "--window", "800x600"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "800x600\n");
    const double window_at = seconds_since_start(show);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(send_keys({"p", "F12"}));
    EXPECT_EQ(screenshot_size(show, 1), "990x750");
    EXPECT_EQ(title_when("QUOBIND - paused\n"), "QUOBIND - paused\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // Resized while paused, the window draws its picture again at the new size.
    const std::string resize = "DISPLAY=" + display().name + " xdotool search --name '^QUOBIND' windowsize 1200 900";
    EXPECT_EQ(std::system(resize.c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(send_keys({"F12"}));
    EXPECT_EQ(screenshot_size(show, 2), "1188x900");
    EXPECT_TRUE(send_keys({"shift+F12"}));
    EXPECT_EQ(screenshot_size(show, 3), "320x200");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(send_keys({"shift+F12"}));
    EXPECT_EQ(screenshot_size(show, 4), "320x200");
    EXPECT_EQ(file_text(show.dir + "/quobind-003.png"), file_text(show.dir + "/quobind-004.png"))
        << "the picture changed while paused";
    EXPECT_TRUE(still_running(show));
    EXPECT_TRUE(send_keys({"Pause"}));
    EXPECT_EQ(title_when("QUOBIND\n"), "QUOBIND\n");
    const int status = wait_for_end(show, 20);
    EXPECT_GT(seconds_since_start(show) - window_at, 5.2) << "the show went on while paused";
    expect_left_through_the_exit_path(show, status);
}

TEST_F(realtime_keys, the_port_s_keys_never_reach_the_show_and_the_title_tells_their_state)
{
    // Any key the show took would end the credits at once; these must not.
    const show_process show = start_show(DEMO_PATH, {}, {"--from", "credits_scroller", "--mute", "--volume", "50"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    EXPECT_EQ(title_when("QUOBIND - muted\n"), "QUOBIND - muted\n");
    struct press {
        const char* key;
        const char* title;
    };
    const press presses[] = {
        {"m", "QUOBIND\n"},                      {"plus", "QUOBIND - volume 56%\n"},
        {"minus", "QUOBIND - volume 50%\n"},     {"KP_Subtract", "QUOBIND - volume 45%\n"},
        {"KP_Add", "QUOBIND - volume 50%\n"},    {"shift+equal", "QUOBIND - volume 56%\n"},
        {"m", "QUOBIND - muted, volume 56%\n"},  {"p", "QUOBIND - paused, muted, volume 56%\n"},
        {"p", "QUOBIND - muted, volume 56%\n"},
    };
    for (const press& p : presses) {
        EXPECT_TRUE(send_keys({p.key}));
        EXPECT_EQ(title_when(p.title), p.title) << "after " << p.key;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(run_helper("title QUOBIND"), "QUOBIND - muted\n") << "the volume shows only for a moment";
    // Now a key for the show: the credits end, then the final blur runs, 3.2 s. Had a port key
    // reached the show, the credits would have ended then, and the blur with them by now.
    ASSERT_TRUE(still_running(show));
    const double space_at = seconds_since_start(show);
    EXPECT_TRUE(send_keys({"space"}));
    const int status = wait_for_end(show, 30);
    EXPECT_GT(seconds_since_start(show) - space_at, 3.0) << "the credits had ended before";
    expect_left_through_the_exit_path(show, status);
}

TEST_F(realtime_keys, screenshots_are_the_window_as_seen_or_the_raw_frame)
{
    struct shot {
        const char* program;
        std::vector<std::string> args;
        const char* keys;
        const char* size;
    };
    const shot shots[] = {
        {DEMO_PATH, {}, "F12", "990x750"},                               // the title, at least 960x720
        {DEMO_PATH, {}, "shift+F12", "640x480"},                         // the title's raw frame
        {DEMO_VGA_PATH, {"--window", "1280x960"}, "F12", "1266x959"},   // the window's own scale
        {DEMO_VGA_PATH, {"--window", "1280x960"}, "shift+F12", "320x200"},
    };
    for (const shot& s : shots) {
        SCOPED_TRACE(std::string(s.keys) + (s.args.empty() ? "" : " in " + s.args[1]));
        const show_process show = start_show(s.program, {}, s.args);
        ASSERT_NE(run_helper("size QUOBIND 10"), "failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_TRUE(send_keys({s.keys}));
        EXPECT_EQ(screenshot_size(show, 1), s.size);
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
}

TEST_F(realtime_keys, fullscreen_fits_the_display_and_back_with_or_without_a_window_manager)
{
    struct toggle {
        bool manager;
        const char* key;
    };
    const toggle toggles[] = {{false, "F11"}, {false, "alt+Return"}, {true, "F11"}};
    for (const toggle& t : toggles) {
        SCOPED_TRACE(std::string(t.key) + (t.manager ? " with a window manager" : " with none"));
        std::unique_ptr<window_manager> manager;
        if (t.manager) {
            if (access("/usr/bin/openbox", X_OK) != 0) {
                ADD_FAILURE() << "openbox is not installed";
                continue;
            }
            manager = std::make_unique<window_manager>();
        }
        const show_process show = start_show(DEMO_VGA_PATH, {}, {"--window", "1200x900"});
        EXPECT_EQ(run_helper("size QUOBIND 10"), "1200x900\n");
        EXPECT_EQ(run_helper("class QUOBIND"), "quobind-vga\n");
        // The keys go after the window's changes of size in the show's queue of events: F12
        // finds the window at the size it has when the key is sent.
        EXPECT_TRUE(send_keys({t.key}));
        EXPECT_EQ(size_when("1280x1024\n"), "1280x1024\n");
        EXPECT_TRUE(send_keys({"F12"}));
        EXPECT_EQ(screenshot_size(show, 1), "1279x968") << "drawn for another size than the display's";
        EXPECT_TRUE(send_keys({t.key}));
        EXPECT_EQ(size_when("1200x900\n"), "1200x900\n");
        EXPECT_TRUE(send_keys({"F12"}));
        EXPECT_EQ(screenshot_size(show, 2), "1188x900") << "drawn for another size than the window's";
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
    }
    // Started fullscreen with no window manager, the window covers the display at once.
    const show_process show = start_show(DEMO_PATH, {}, {"--fullscreen"});
    EXPECT_EQ(size_when("1280x1024\n"), "1280x1024\n");
    EXPECT_EQ(run_helper("class QUOBIND"), "quobind\n");
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
}
