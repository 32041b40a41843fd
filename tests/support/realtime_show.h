// The show's programs in real time, in a window on a virtual X display (Xvfb) with the music on
// the silent output, for the tests that watch them as a viewer would: starting a program,
// waiting for its end, reading what it wrote, finding its window, and keys sent with xdotool.
#pragma once

#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

extern const char farewell_start[];

// One Xvfb for the whole test program, on a display number of its own; server 0 when Xvfb is
// not installed.
x_display& display();

struct show_process {
    pid_t pid = 0;
    std::string dir;
    std::chrono::steady_clock::time_point started;
};

// Starts a program of the show in a fresh directory, its output going to files there, on the
// program's X display with the silent output and its remembered settings in the directory's
// config/ (XDG_CONFIG_HOME); `environment` then sets NAME=VALUE or, for a bare NAME, unsets it.
// `args` are the program's arguments; `closed` names a standard descriptor the program starts
// without, as `2>&-` leaves it.
show_process start_show(const char* program, const std::vector<std::string>& environment = {},
                        const std::vector<std::string>& args = {}, int closed = -1);
bool still_running(const show_process& show);
double seconds_since_start(const show_process& show);
// Waits at most `seconds` for the program to end; returns its exit status, or -1 (it is killed).
int wait_for_end(const show_process& show, double seconds);

std::string file_text(const std::string& path);
// What the program wrote to a file in its directory: standard output unless named.
std::string output_of(const show_process& show, const char* file = "stdout.txt");

// Runs the tests' X helper (support/x11_window.cpp) with `arguments`: its first line of
// output, "ok" when it printed nothing, "failed" when it failed.
std::string run_helper(const std::string& arguments);

// The wait for the window of a show started with --from: its run up to the part takes a
// fraction of a second, but half a minute under ThreadSanitizer.
extern const std::string window_after_a_run_up;

// Sends keys to the show's window the way a keyboard would: "ctrl+q", "p", "shift+F12".
bool send_keys(const std::vector<std::string>& keys);
// The window's title as soon as it is `expected` (the show takes keys at its next touch
// point), or as it is after ten seconds.
std::string title_when(const std::string& expected);
// The window's size once it is `expected` (a window manager, or the show itself without one,
// takes a moment to make it so), or after `seconds`.
std::string size_when(const std::string& expected, double seconds = 10);
// Ctrl+Q, whether or not the window is gone before the keys' releases arrive.
void press_quit_key();
bool have_xdotool();

// A window manager on the test's display, for as long as the object lives.
struct window_manager {
    pid_t pid = 0;
    window_manager();
    ~window_manager();
};

// The width and height of a PNG file, from its header; "0x0" when it is none.
std::string png_size(const std::string& path);
// True when the file is a PNG written to its end.
bool png_is_whole(const std::string& path);
// Waits until the show has written screenshot n (quobind-00n.png) whole and returns its size;
// "none" when it has not after half a minute.
std::string screenshot_size(const show_process& show, int n);

void expect_left_through_the_exit_path(const show_process& show, int status);

class realtime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display().server == 0)
            FAIL() << "cannot run: Xvfb is not installed (Debian package xvfb)";
    }
};

class realtime_keys : public realtime {
protected:
    void SetUp() override
    {
        realtime::SetUp();
        if (!HasFatalFailure() && !have_xdotool())
            FAIL() << "cannot run: xdotool is not installed (Debian package xdotool)";
    }
};
