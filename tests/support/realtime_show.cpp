// The show's programs in real time, in a window on a virtual X display, for the tests.

#include "support/realtime_show.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts the show's programs as child processes, each in a temporary folder of its own, on one
// virtual X server shared by the whole test program. The shows are then watched from outside,
// through exit status, output files, window title and size, and screenshots. display() starts the
// server on first use, and whatever needs a window takes the name from it. A test starts a show,
// polls it or sends keys, reaps it with wait_for_end and hands the status to
// expect_left_through_the_exit_path, which also deletes the folder.
const char farewell_start[] = "Thx for watching first QUOBIND PC demo. We hope you like it :)\n";

x_display& display()
{
    static x_display d;
    // A server already started is reused. Where Xvfb is not installed, d goes back with its
    // initial values.
    if (d.server != 0 || access("/usr/bin/Xvfb", X_OK) != 0)
        return d;
    d = start_x_server();
    // The server is a child of the test program, so it is stopped and reaped when that program
    // exits.
    std::atexit([] {
        kill(display().server, SIGTERM);
        waitpid(display().server, nullptr, 0);
    });
    return d;
}

show_process start_show(const char* program, const std::vector<std::string>& environment,
                        const std::vector<std::string>& args, int closed)
{
    show_process show;
    // The display is the test program's, started here where it is not yet: a child that started
    // one would start a server of its own for every show, left behind when the show ends.
    const std::string display_name = display().name;
    std::string dir = (std::filesystem::temp_directory_path() / "demo-realtime-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return show;
    show.dir = dir;
    show.started = std::chrono::steady_clock::now();
    show.pid = fork();
    if (show.pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        // Opened after chdir, so the relative names land in the run's folder, where output_of
        // looks for them.
        std::freopen("stdout.txt", "w", stdout);
        std::freopen("stderr.txt", "w", stderr);
        setenv("DISPLAY", display_name.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The run's remembered settings are its own, not the user's.
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        // Its screenshots too: the pictures folder is the run's folder.
        setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
        // Applied after the settings above, so a test can override them. NAME=value sets a
        // variable, splitting at the first equals sign, so A=b=c gives A the value b=c; a bare
        // NAME removes it.
        for (const std::string& setting : environment) {
            const size_t equals = setting.find('=');
            if (equals == std::string::npos)
                unsetenv(setting.c_str());
            else
                setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
        }
        // The program then starts without this descriptor, for example 1 for no standard output; a
        // negative number closes none.
        if (closed >= 0)
            close(closed);
        std::vector<char*> argv = {const_cast<char*>(program)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs a null pointer to end the list. It returns only on failure, and 127 is also
        // what a shell gives for a command it cannot find.
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    return show;
}

bool still_running(const show_process& show)
{
    int status = 0;
    // Zero means the child has not ended. Once it has, this very call reaps it and drops the
    // status, so wait_for_end can no longer collect it.
    return waitpid(show.pid, &status, WNOHANG) == 0;
}

double seconds_since_start(const show_process& show)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - show.started).count();
}

int wait_for_end(const show_process& show, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // Death by a signal gives -1, the same as running past the deadline.
        if (waitpid(show.pid, &status, WNOHANG) == show.pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(show.pid, SIGKILL);
    // This wait blocks, but only briefly after SIGKILL, and leaves no zombie behind.
    waitpid(show.pid, &status, 0);
    return -1;
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string output_of(const show_process& show, const char* file)
{
    std::ifstream in(show.dir + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string run_helper(const std::string& arguments)
{
    // The arguments go to the shell unquoted, so a caller can pass several words in one string.
    const std::string command = "DISPLAY=" + display().name + " " X11_WINDOW_PATH " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    // Only the first line is read, at most 63 characters, and a newline is kept if the helper
    // prints one; helper_output_when compares the whole string.
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    // A non-zero exit wins over anything printed; success without output becomes ok, and an empty
    // string means the helper could not be started.
    if (status != 0)
        return "failed";
    return read ? std::string(line) : std::string("ok");
}

const std::string window_after_a_run_up = "size QUOBIND 120";

bool send_keys(const std::vector<std::string>& keys)
{
    // The pattern matches windows whose name begins with QUOBIND. Keys are added as bare words, so
    // each must be a plain xdotool key name such as ctrl+q.
    std::string command = "DISPLAY=" + display().name + " xdotool search --name '^QUOBIND' key --delay 60";
    for (const std::string& key : keys)
        command += " " + key;
    return std::system(command.c_str()) == 0;
}

namespace {

// What the helper prints for `command`, asked again every 50 ms until it is `expected` or
// `seconds` have passed.
std::string helper_output_when(const char* command, const std::string& expected, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string output;
    // The helper is asked at least once, even with zero seconds. The last output is returned on a
    // timeout too, so a failed comparison shows what was really there.
    do {
        output = run_helper(command);
        if (output == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return output;
}

}  // namespace

std::string title_when(const std::string& expected) { return helper_output_when("title QUOBIND", expected, 10); }

std::string size_when(const std::string& expected, double seconds)
{
    return helper_output_when("size QUOBIND 10", expected, seconds);
}

// Ctrl+Q: the show may close its window before the keys' releases arrive, which xdotool
// reports as a failure; whether the show left is what counts.
void press_quit_key()
{
    const std::string command =
        "DISPLAY=" + display().name + " xdotool search --name '^QUOBIND' key --delay 60 ctrl+q 2>/dev/null";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
}

bool have_xdotool() { return access("/usr/bin/xdotool", X_OK) == 0; }

window_manager::window_manager()
{
        const std::string display_name = display().name;
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display_name.c_str(), 1);
            std::freopen("/dev/null", "w", stderr);
            execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    // A fixed pause gives the window manager time to start before the caller opens a window.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

window_manager::~window_manager()
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string png_size(const std::string& path)
{
    const std::string bytes = file_text(path);
    // The width and height end at byte 24: 8 bytes of signature, 8 of chunk length and type, then
    // 4 for each. The comparison starts at 1 because the first signature byte is not a letter.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return "0x0";
    // Each byte passes through uint8_t because char may be signed, and 0x80 would otherwise spread
    // its sign over the higher bits. Bytes 0, 0, 2, 128 give 640.
    auto be32 = [&](size_t at) {
        return (uint32_t{static_cast<uint8_t>(bytes[at])} << 24) | (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16) |
               (uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(bytes[at + 3])};
    };
    return std::to_string(be32(16)) + "x" + std::to_string(be32(20));
}

bool png_is_whole(const std::string& path)
{
    // The IEND chunk that closes a PNG: a zero length, the name and a checksum. A picture still
    // being written does not end with it yet.
    static const char end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xAE', 'B', '`', '\x82'};
    const std::string bytes = file_text(path);
    // The size is tested first, so the subtraction cannot wrap around on a short file.
    return bytes.size() >= 24 + sizeof end && bytes.compare(bytes.size() - sizeof end, sizeof end, end, sizeof end) == 0;
}

std::string screenshot_size(const show_process& show, int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "/quobind-%03d.png", n);
    // The show writes it in place, scaled and encoded off its thread: a second or so on a
    // loaded machine under a sanitizer, a moment otherwise.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        if (png_is_whole(show.dir + name))
            return png_size(show.dir + name);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return "none";
}

void expect_left_through_the_exit_path(const show_process& show, int status)
{
    EXPECT_EQ(status, 0);
    // rfind with position 0 tries only the start of the text, so this asks whether the output
    // begins with the farewell; more may follow it.
    EXPECT_EQ(output_of(show).rfind(farewell_start, 0), 0u) << output_of(show) << output_of(show, "stderr.txt");
    EXPECT_FALSE(std::filesystem::exists(show.dir + "/swapfile.$$$"));
    std::error_code ignored;
    // The checks above do not stop the function when they fail, so the folder is removed either
    // way; anything else a test wants from it must be read before this call.
    std::filesystem::remove_all(show.dir, ignored);
}

