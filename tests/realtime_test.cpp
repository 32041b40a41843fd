// The show in real time, in a window on a virtual X display (Xvfb), its music on the silent
// output: the window the first graphics mode opens, no display at all, and the ways out of the
// show a desktop offers (closing the window, the signals, the X server going away), each
// through the exit path.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char farewell_start[] = "Thx for watching first QUOBIND PC demo. We hope you like it :)\n";

struct x_display {
    pid_t server = 0;
    std::string name;
};

// An Xvfb on display `number`, once its socket is there.
x_display start_x_server(int number)
{
    x_display d;
    d.name = ":" + std::to_string(number);
    d.server = fork();
    if (d.server == 0) {
        std::freopen("/dev/null", "w", stderr);
        execl("/usr/bin/Xvfb", "Xvfb", d.name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return d;
}

// One Xvfb for the whole program, on a display number of its own.
x_display& display()
{
    static x_display d;
    if (d.server != 0 || access("/usr/bin/Xvfb", X_OK) != 0)
        return d;
    d = start_x_server(70 + static_cast<int>(getpid() % 500));
    std::atexit([] {
        kill(display().server, SIGTERM);
        waitpid(display().server, nullptr, 0);
    });
    return d;
}

struct show_process {
    pid_t pid = 0;
    std::string dir;
};

// Starts a program of the show in a fresh directory, its output going to files there, on the
// program's X display with the silent output; `environment` then sets NAME=VALUE or, for a
// bare NAME, unsets it.
show_process start_show(const char* program, const std::vector<std::string>& environment = {})
{
    show_process show;
    std::string dir = (std::filesystem::temp_directory_path() / "demo-realtime-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return show;
    show.dir = dir;
    show.pid = fork();
    if (show.pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::freopen("stdout.txt", "w", stdout);
        std::freopen("stderr.txt", "w", stderr);
        setenv("DISPLAY", display().name.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& setting : environment) {
            const size_t equals = setting.find('=');
            if (equals == std::string::npos)
                unsetenv(setting.c_str());
            else
                setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
        }
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return show;
}

// Waits at most `seconds` for the program to end; returns its exit status, or -1.
int wait_for_end(const show_process& show, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(show.pid, &status, WNOHANG) == show.pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(show.pid, SIGKILL);
    waitpid(show.pid, &status, 0);
    return -1;
}

std::string output_of(const show_process& show, const char* file = "stdout.txt")
{
    std::ifstream in(show.dir + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string run_helper(const std::string& arguments)
{
    const std::string command = "DISPLAY=" + display().name + " " X11_WINDOW_PATH " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    if (status != 0)
        return "failed";
    return read ? std::string(line) : std::string("ok");
}

void expect_left_through_the_exit_path(const show_process& show, int status)
{
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output_of(show).rfind(farewell_start, 0), 0u) << output_of(show);
    EXPECT_FALSE(std::filesystem::exists(show.dir + "/swapfile.$$$"));
    std::error_code ignored;
    std::filesystem::remove_all(show.dir, ignored);
}

}  // namespace

class realtime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display().server == 0)
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    }
};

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
    int number = 600 + static_cast<int>(getpid() % 300) * 2;
    for (const char* presentation : {"framebuffer", "gpu"}) {
        SCOPED_TRACE(presentation);
#ifdef __SANITIZE_THREAD__
        // OpenGL on Xvfb is Mesa's rasteriser, whose threads ThreadSanitizer cannot follow.
        if (presentation[0] == 'g')
            continue;
#endif
        const x_display server = start_x_server(number++);
        const show_process show = start_show(
            DEMO_VGA_PATH, {"DISPLAY=" + server.name, std::string("DEMO_PRESENTATION=") + presentation});
        const std::string helper = "DISPLAY=" + server.name + " " X11_WINDOW_PATH " size QUOBIND 10";
        EXPECT_EQ(std::system(helper.c_str()), 0) << "no window";
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the music plays, the logo slides in
        kill(server.server, SIGKILL);
        waitpid(server.server, nullptr, 0);
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
        std::remove(("/tmp/.X11-unix/X" + server.name.substr(1)).c_str());  // left by the killed server
        std::remove(("/tmp/.X" + server.name.substr(1) + "-lock").c_str());
    }
}

TEST_F(realtime, with_no_display_the_show_says_so_unless_a_driver_that_shows_nothing_was_asked_for)
{
    const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const show_process unseen = start_show(DEMO_PATH, no_display);
    EXPECT_EQ(wait_for_end(unseen, 10), 1);
    EXPECT_EQ(output_of(unseen), "");
    EXPECT_NE(output_of(unseen, "stderr.txt").find("Cannot open a window: no display.\n"), std::string::npos)
        << output_of(unseen, "stderr.txt");
    std::error_code ignored;
    std::filesystem::remove_all(unseen.dir, ignored);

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
