// The Windows build under Wine: the programs of the zip that DEMO_WINDOWS_ZIP names, unpacked
// as a user would, against the native capture tool. The Windows capture tool gives the same
// frames, music and log byte for byte, and leaves through the exit path on Ctrl+C (which Wine
// makes of SIGINT); demo-vga.exe plays in a real window on a virtual X display (Xvfb), keeps
// its swap file from a second run and leaves through the exit path; the swap file is used only
// when it is a plain file of the user's own. test.sh runs this after ./windows.sh.
#include "support/capture_run.h"

#include "support/x_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <poll.h>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char farewell_start[] = "Thx for watching first QUOBIND PC demo. We hope you like it :)\n";

std::string quote(const std::string& s)
{
    std::string out = "'";
    for (const char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a Windows program writes to a console or a file in text mode, with Unix line ends.
std::string without_cr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

std::string make_dir(const char* what)
{
    std::string dir = (fs::temp_directory_path() / (std::string("demo-wine-") + what + "-XXXXXX")).string();
    return mkdtemp(dir.data()) ? dir : std::string();
}

struct wine_setup {
    std::string cannot;    // why the tests cannot run, or empty
    std::string wine;      // the loader
    std::string programs;  // the unpacked zip's folder
    std::string prefix;    // WINEPREFIX
};

std::string find_wine()
{
    if (const char* given = std::getenv("WINE"))
        return given;
    for (const char* path : {"/usr/lib/wine/wine64", "/usr/bin/wine64", "/usr/bin/wine"})
        if (access(path, X_OK) == 0)
            return path;
    return "";
}

wine_setup make_setup()
{
    wine_setup w;
    const char* zip = std::getenv("DEMO_WINDOWS_ZIP");
    w.wine = find_wine();
    if (!zip || !fs::exists(zip)) {
        w.cannot = "no Windows build: DEMO_WINDOWS_ZIP names none (./windows.sh makes build-windows/quobind-windows.zip)";
        return w;
    }
    if (w.wine.empty()) {
        w.cannot = "Wine is not installed (Debian package wine64)";
        return w;
    }
    const std::string dir = make_dir("programs");
    if (dir.empty() || std::system(("cd " + quote(dir) + " && cmake -E tar xf " + quote(fs::absolute(zip))).c_str()) != 0) {
        w.cannot = "cannot unpack the zip";
        return w;
    }
    w.programs = dir + "/quobind-windows";
    const char* prefix = std::getenv("WINEPREFIX");
    w.prefix = prefix && prefix[0] ? fs::absolute(prefix).string() : dir + "/prefix";
    // A Wine session left from an earlier run may hold another display: end it.
    const std::string server = fs::path(w.wine).parent_path() / "wineserver";
    std::system(("WINEPREFIX=" + quote(w.prefix) + " " + quote(server) + " -k 2> /dev/null").c_str());
    static std::string unpacked;
    unpacked = dir;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(unpacked, ignored);
    });
    return w;
}

const wine_setup& setup()
{
    static const wine_setup w = make_setup();
    return w;
}

const std::string& wine_display();

// The environment every Windows program runs in: a prefix of its own, Wine quiet, no offer to
// install .NET or a browser engine, and the virtual display, which the first program of a
// Wine session hands on to the desktop process that every later window needs.
std::string wine_environment()
{
    return "WINEPREFIX=" + quote(setup().prefix) + " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY=" +
           wine_display();
}

// Runs a Windows program in `dir` and waits for it; its output goes to NAME.out and NAME.err.
int run_windows_file(const std::string& dir, const std::string& path, const std::string& args,
                     const std::string& name)
{
    const std::string command = "cd " + quote(dir) + " && " + wine_environment() + " " + quote(setup().wine) + " " +
                                quote(path) + " " + args + " > " + name + ".out 2> " + name + ".err";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs a program of the zip in `dir` and waits for it; its output goes to NAME.out and NAME.err.
int run_windows(const std::string& dir, const std::string& program, const std::string& args,
                const std::string& name = "stdout")
{
    return run_windows_file(dir, setup().programs + "/" + program, args, name);
}

// One Xvfb for the whole program.
const std::string& wine_display()
{
    static const x_display server = start_x_server();
    return server.name;
}

// The window helper on the virtual display: what it printed, "ok", or "failed".
std::string window_helper(const std::string& arguments)
{
    const std::string command = "DISPLAY=" + wine_display() + " " X11_WINDOW_PATH " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "failed";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    if (pclose(pipe) != 0)
        return "failed";
    return read ? std::string(line) : std::string("ok");
}

// Starts a program of the zip in `dir` without waiting for it, its output to show.out; in a
// window on the virtual display if it opens one. `double_clicked`: as Explorer starts it, in
// its own folder with no console and no standard handles (Wine's start /unix), the exit status
// that of the program.
pid_t start_windows_program(const std::string& dir, const std::string& program,
                            const std::vector<std::string>& args = {}, bool double_clicked = false)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::freopen("show.out", "w", stdout);
        std::freopen("show.err", "w", stderr);
        setenv("WINEPREFIX", setup().prefix.c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        setenv("DISPLAY", wine_display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // as the native real-time tests: no sound card here
        const std::string path = setup().programs + "/" + program;
        std::vector<char*> argv = {const_cast<char*>(setup().wine.c_str())};
        if (double_clicked)
            for (const char* word : {"start", "/wait", "/unix"})
                argv.push_back(const_cast<char*>(word));
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits at most `limit` for the process to end; its exit status, or -1.
int wait_for_end(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace

class wine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!setup().cannot.empty())
            FAIL() << "cannot run: " << setup().cannot;
    }
};

TEST_F(wine, the_capture_tool_gives_the_native_frames_music_and_log_byte_for_byte)
{
    // The whole show with its contact sheet (a first pass in a second process) and a small video
    // stream with its sound, and demo-vga's.
    const std::vector<std::vector<std::string>> shows = {
        {"--contact-sheet", "sheet.png", "--video", "video.raw", "--video-size", "64x48", "--video-audio", "va.wav"},
        {"--no-title"}};
    for (const std::vector<std::string>& show : shows) {
        SCOPED_TRACE(show[0]);
        std::vector<std::string> args = {"--hashes", "hashes.txt", "--wav", "music.wav"};
        args.insert(args.end(), show.begin(), show.end());
        const capture_run native = run_capture(args);
        ASSERT_EQ(native.status, 0);

        const std::string dir = make_dir("capture");
        std::string windows_args = "--log log.jsonl";
        for (const std::string& a : args)
            windows_args += " " + quote(a);
        EXPECT_EQ(run_windows(dir, "demo-capture.exe", windows_args), 0) << read_file(dir + "/stdout.err");
        std::vector<std::string> files = {"hashes.txt", "music.wav", "log.jsonl"};
        if (show[0] == "--contact-sheet")
            files.insert(files.end(), {"sheet.png", "video.raw", "va.wav"});
        for (const std::string& file : files) {
            const std::string expected = read_file(native.dir + "/" + file);
            EXPECT_FALSE(expected.empty()) << file;
            EXPECT_TRUE(read_file(dir + "/" + file) == expected) << file << " differs";
        }
        EXPECT_EQ(without_cr(read_file(dir + "/stdout.out")), native.output);
        EXPECT_FALSE(fs::exists(dir + "/swapfile.$$$"));
        fs::remove_all(dir);
    }
}

TEST_F(wine, ctrl_c_takes_the_exit_path)
{
    // The capture tool writes its video into a pipe that nobody reads yet, so it stops at its
    // first frame: Ctrl+C arrives while it waits there, the exit path follows once it goes on.
    const std::string dir = make_dir("ctrl-c");
    const std::string pipe = dir + "/video";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const pid_t capture = start_windows_program(dir, "demo-capture.exe", {"--log", "log.jsonl", "--video", "video"});
    pollfd first_frame{reader, POLLIN, 0};
    ASSERT_EQ(poll(&first_frame, 1, 60000), 1) << "no video came";
    kill(capture, SIGINT);
    std::this_thread::sleep_for(500ms);
    fcntl(reader, F_SETFL, 0);
    char buffer[65536];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
    EXPECT_EQ(wait_for_end(capture, 30s), 0);
    // Most often at the first frame; Wine may take longer than that to deliver the Ctrl+C on a
    // loaded machine, and the exit path then runs at a later frame.
    EXPECT_TRUE(std::regex_search(read_file(dir + "/log.jsonl"),
                                  std::regex(R"("event":"exit","frame":[0-9]+,"reason":"close","status":0)")))
        << read_file(dir + "/log.jsonl");
    EXPECT_EQ(without_cr(read_file(dir + "/show.out")).rfind(farewell_start, 0), 0u);
    EXPECT_FALSE(fs::exists(dir + "/swapfile.$$$"));
    fs::remove_all(dir);
}

TEST_F(wine, started_with_a_standard_stream_closed_the_capture_tool_writes_nothing_meant_for_it_into_its_log)
{
    // Windows keeps the standard descriptors' numbers even when they lead nowhere: the log
    // never takes them, and the farewell or an error line never reaches it.
    struct closed_case {
        const char* close;
        const char* args;
        int status;
        const char* stray;
    };
    const closed_case cases[] = {
        {">&-", "--part final_blur --log log.jsonl", 0, "Thx for watching"},
        {"2>&-", "--log log.jsonl --wav no-such-folder/w.wav", 1, "cannot write"},
    };
    for (const closed_case& c : cases) {
        SCOPED_TRACE(c.close);
        const std::string dir = make_dir("closed");
        const std::string command = "cd " + quote(dir) + " && " + wine_environment() + " sh -c 'exec \"$0\" \"$@\" " +
                                    c.close + "' " + quote(setup().wine) + " " +
                                    quote(setup().programs + "/demo-capture.exe") + " " + c.args +
                                    " > stdout.out 2> stdout.err";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status);
        const std::string log = read_file(dir + "/log.jsonl");
        EXPECT_EQ(log.find(c.stray), std::string::npos) << log;
        fs::remove_all(dir);
    }
}

TEST_F(wine, the_swap_file_is_used_only_when_it_is_a_plain_file_of_our_own_and_free)
{
    struct swap_case {
        const char* what;
        const char* prepare;  // shell commands run in the run's folder first
        int status;
        const char* output;   // the whole output, or the farewell's first line when it ran
    };
    const swap_case cases[] = {
        {"a file of our own left by an earlier run", "echo old > 'swapfile.$$$'", 0, farewell_start},
        {"a directory at the name", "mkdir 'swapfile.$$$'", 1, "Error opening swapfile.\nIs a directory\n"},
        {"a second name of another file", "echo kept > other && ln other 'swapfile.$$$'", 1,
         "Error opening swapfile.\nIs a second name of another file (a hard link)\n"},
        {"a FIFO, which must not block the open", "mkfifo 'swapfile.$$$'", 1,
         "Error opening swapfile.\nIs not a plain file\n"},
    };
    for (const swap_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = make_dir("swap");
        ASSERT_EQ(std::system(("cd " + quote(dir) + " && " + c.prepare).c_str()), 0);
        EXPECT_EQ(run_windows(dir, "demo-capture.exe", "--no-title"), c.status);
        const std::string output = without_cr(read_file(dir + "/stdout.out"));
        if (c.status == 0) {
            EXPECT_EQ(output.rfind(c.output, 0), 0u) << output;
            EXPECT_FALSE(fs::exists(dir + "/swapfile.$$$"));
        } else {
            EXPECT_EQ(output, c.output);
        }
        if (fs::exists(dir + "/other")) {
            EXPECT_EQ(read_file(dir + "/other"), "kept\n");
        }
        fs::remove_all(dir);
    }
}

TEST_F(wine, demo_vga_plays_in_a_window_on_time_keeps_its_swap_file_and_leaves_on_the_quit_key)
{
    if (wine_display().empty())
        FAIL() << "cannot run: Xvfb is not installed (Debian package xvfb)";
    // What the show looks like 15.5 s in, halfway through the smear part (10.96 s to 20.49 s).
    const int64_t smear_frame = 1086;
    const capture_run native = run_capture({"--no-title", "--frames", std::to_string(smear_frame)});
    const frame_image expected = read_frame(native, smear_frame);

    const std::string dir = make_dir("window");
    // Its screenshots in its folder rather than the user's Pictures.
    const pid_t show = start_windows_program(dir, "demo-vga.exe", {"--screenshots", "."});
    ASSERT_EQ(window_helper("size QUOBIND 60"), "960x720\n");
    const auto window_opened = std::chrono::steady_clock::now();  // the music has started

    // A second run in the same folder finds the swap file in use.
    EXPECT_EQ(run_windows(dir, "demo-capture.exe", "--no-title", "second"), 1);
    EXPECT_EQ(without_cr(read_file(dir + "/second.out")), "Error opening swapfile.\nIs in use by another run of the show\n");

    // Shift+F12 writes the frame the window shows: the smear part, with its own colours.
    std::this_thread::sleep_until(window_opened + std::chrono::milliseconds(smear_frame * 1000 / 70));
    EXPECT_EQ(window_helper("key QUOBIND shift+F12"), "ok");
    // Written in place off the show's thread: read once it ends with its last chunk.
    const std::string screenshot = dir + "/quobind-001.png";
    const std::string png_end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const auto written_by = std::chrono::steady_clock::now() + 30s;
    for (std::string bytes; std::chrono::steady_clock::now() < written_by; std::this_thread::sleep_for(20ms)) {
        bytes = read_file(screenshot);
        if (bytes.size() > png_end.size() && bytes.compare(bytes.size() - png_end.size(), png_end.size(), png_end) == 0)
            break;
    }
    const frame_image seen = read_png_image(screenshot);
    EXPECT_EQ(seen.width, 320);
    EXPECT_TRUE(seen.palette == expected.palette) << "the window does not show the smear part 15.5 s in";

    EXPECT_EQ(window_helper("key QUOBIND ctrl+q"), "ok");  // the quit key
    EXPECT_EQ(wait_for_end(show, 20s), 0);
    EXPECT_EQ(without_cr(read_file(dir + "/show.out")).rfind(farewell_start, 0), 0u) << read_file(dir + "/show.out");
    EXPECT_FALSE(fs::exists(dir + "/swapfile.$$$"));
    fs::remove_all(dir);
}

TEST_F(wine, a_failure_without_a_console_shows_its_words_in_a_message_box)
{
    const char* reader = std::getenv("DEMO_MESSAGE_BOX_READER");
    ASSERT_TRUE(reader && fs::exists(reader))
        << "DEMO_MESSAGE_BOX_READER names no reader (the windows preset builds "
           "build-windows/tests/windows/read-message-box.exe)";
    ASSERT_FALSE(wine_display().empty()) << "cannot run: Xvfb is not installed (Debian package xvfb)";
    struct failure_case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* text;  // what the box says, as the console would
    };
    const failure_case cases[] = {
        {"no swap file: a folder at its name", {}, 1, "Error opening swapfile.\nIs a directory"},
        {"a wrong option", {"--no-such-option"}, 2,
         "demo-vga.exe: unknown option: --no-such-option\nusage: demo-vga.exe [OPTION]...\n"
         "Try 'demo-vga.exe --help' for the options."},
    };
    // The swap file's name taken by a folder in the programs' folder, where a double click starts them.
    const std::string taken = setup().programs + "/swapfile.$$$";
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = make_dir("box");
        fs::create_directory(taken);
        const pid_t show = start_windows_program(dir, "demo-vga.exe", c.args, true);
        // The reader waits for the box, writes its text and presses OK, as its user would.
        EXPECT_EQ(run_windows_file(dir, reader, "60", "box"), 0)
            << "no message box came";
        EXPECT_EQ(without_cr(read_file(dir + "/box.out")), c.text);
        EXPECT_EQ(wait_for_end(show, 30s), c.status);
        fs::remove(taken);
        fs::remove_all(dir);
    }
}

TEST_F(wine, the_settings_in_appdata_keep_a_damaged_line_and_are_replaced_whole)
{
    ASSERT_FALSE(wine_display().empty()) << "cannot run: Xvfb is not installed (Debian package xvfb)";
    const passwd* user = getpwuid(getuid());
    ASSERT_TRUE(user);
    const std::string folder = setup().prefix + "/drive_c/users/" + user->pw_name + "/AppData/Roaming/quobind";
    fs::create_directories(folder);
    std::ofstream(folder + "/settings", std::ios::binary) << "# mine\r\nvolume=loud\r\nmute=yes\r\n";
    const std::string dir = make_dir("settings");
    const pid_t show = start_windows_program(dir, "demo-vga.exe");
    ASSERT_EQ(window_helper("size QUOBIND 60"), "960x720\n");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(window_helper("key QUOBIND m"), "ok");  // unmuted: a change to keep
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(window_helper("key QUOBIND ctrl+q"), "ok");
    EXPECT_EQ(wait_for_end(show, 30s), 0);
    EXPECT_NE(read_file(dir + "/show.err").find("line 2 is not understood and passed over"), std::string::npos)
        << read_file(dir + "/show.err");
    EXPECT_EQ(read_file(folder + "/settings"), "# mine\r\nvolume=loud\r\nmute=no\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a temporary file left";
    fs::remove_all(folder);
    fs::remove_all(dir);
}

TEST_F(wine, a_show_left_without_a_console_ends_with_no_message_box)
{
    ASSERT_FALSE(wine_display().empty()) << "cannot run: Xvfb is not installed (Debian package xvfb)";
    const std::string dir = make_dir("no-box");
    const pid_t show = start_windows_program(dir, "demo-vga.exe", {}, true);
    ASSERT_EQ(window_helper("size QUOBIND 60"), "960x720\n");
    EXPECT_EQ(window_helper("key QUOBIND ctrl+q"), "ok");
    // A box would keep the program from ending until someone pressed OK.
    EXPECT_EQ(wait_for_end(show, 20s), 0);
    EXPECT_FALSE(fs::exists(setup().programs + "/swapfile.$$$"));
    fs::remove_all(dir);
}

TEST_F(wine, the_window_opens_at_the_scale_of_the_display)
{
    ASSERT_FALSE(wine_display().empty()) << "cannot run: Xvfb is not installed (Debian package xvfb)";
    struct scale_case {
        int dpi;  // Windows' setting: 96 is 100%
        std::vector<std::string> args;
        const char* size;
    };
    const scale_case cases[] = {
        {96, {}, "960x720\n"},
        {120, {}, "1200x900\n"},                       // 125%
        {120, {"--window", "800x600"}, "800x600\n"},  // a size given is the size in pixels
        {192, {}, "1280x960\n"},  // 200%: 1920x1440, fitted to the display of 1280x1024
    };
    const std::string dir = make_dir("scale");
    auto set_dpi = [&](int dpi) {
        const std::string command = "cd " + quote(dir) + " && " + wine_environment() + " " + quote(setup().wine) +
                                    " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " +
                                    std::to_string(dpi) + " /f > /dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    for (const scale_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
        ASSERT_TRUE(set_dpi(c.dpi));
        const pid_t show = start_windows_program(dir, "demo-vga.exe", c.args);
        EXPECT_EQ(window_helper("size QUOBIND 60"), c.size);
        EXPECT_EQ(window_helper("key QUOBIND ctrl+q"), "ok");
        EXPECT_EQ(wait_for_end(show, 20s), 0);
    }
    EXPECT_TRUE(set_dpi(96));
    fs::remove_all(dir);
}

TEST_F(wine, the_capture_tool_writes_to_names_in_any_script)
{
    // Windows gives the arguments in its ANSI code page, which the manifest makes UTF-8.
    const std::vector<std::string> args = {"--part", "logo_slide", "--wav", "Дима.wav", "--out", "Кадры/ёж",
                                           "--frames", "1"};
    const capture_run native = run_capture(args);
    ASSERT_EQ(native.status, 0) << native.errors;
    const std::string dir = make_dir("names");
    std::string windows_args;
    for (const std::string& a : args)
        windows_args += " " + quote(a);
    EXPECT_EQ(run_windows(dir, "demo-capture.exe", windows_args), 0) << read_file(dir + "/stdout.err");
    for (const char* file : {"Дима.wav", "Кадры/ёж/frame-000001.png"}) {
        SCOPED_TRACE(file);
        const std::string expected = read_file(native.dir + "/" + file);
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(read_file(dir + "/" + file) == expected) << "missing or different";
    }
    fs::remove_all(dir);
}

// The libretro core's DLL in a frontend of the tests' own: every frame of the show (each one's
// fingerprint) and all its music are the native capture tool's, for both shows.
TEST_F(wine, the_libretro_core_gives_the_native_frames_and_music)
{
    const char* runner = std::getenv("DEMO_LIBRETRO_RUNNER");
    const char* core = std::getenv("DEMO_LIBRETRO_DLL");
    ASSERT_TRUE(runner && fs::exists(runner) && core && fs::exists(core))
        << "DEMO_LIBRETRO_RUNNER and DEMO_LIBRETRO_DLL name no runner and core (the windows preset builds "
           "build-windows/tests/windows/run-libretro-core.exe and build-windows/programs/quobind_libretro.dll)";
    const std::string dir = make_dir("libretro");
    // The core's one library beside it, as a frontend's folder would have it.
    fs::copy_file(core, dir + "/quobind_libretro.dll");
    fs::copy_file(setup().programs + "/libmikmod.dll", dir + "/libmikmod.dll");
    for (const bool title : {true, false}) {
        SCOPED_TRACE(title ? "demo" : "demo-vga");
        std::vector<std::string> args = {"--hashes", "hashes.txt", "--wav", "music.wav"};
        if (!title)
            args.push_back("--no-title");
        const capture_run native = run_capture(args);
        ASSERT_EQ(native.status, 0);
        EXPECT_EQ(run_windows_file(dir, fs::absolute(runner).string(),
                                   std::string("quobind_libretro.dll fingerprints.txt music.raw ") + (title ? "on" : "off"),
                                   "runner"),
                  0)
            << read_file(dir + "/runner.err");
        std::istringstream listed(read_file(native.dir + "/hashes.txt"));
        std::string fingerprints;
        for (std::string number, hash; listed >> number >> hash;)
            fingerprints += hash + "\n";
        EXPECT_TRUE(read_file(dir + "/fingerprints.txt") == fingerprints);
        // The music after the silence before it (the title picture's) is the WAV's samples.
        const std::string music = read_file(dir + "/music.raw");
        const std::string wav = read_file(native.dir + "/music.wav").substr(44);
        ASSERT_GE(music.size(), wav.size());
        const size_t lead = music.size() - wav.size();
        EXPECT_TRUE(music.compare(0, lead, std::string(lead, '\0')) == 0);
        EXPECT_TRUE(music.compare(lead, std::string::npos, wav) == 0);
        EXPECT_FALSE(fs::exists(dir + "/swapfile.$$$"));
    }
    fs::remove_all(dir);
}
