// The exit path and the failure paths, seen from outside through the capture tool: the swap
// file, the signals of failed writes, and the capture tool's own outputs.
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char farewell[] =
    "Thx for watching first QUOBIND PC demo. We hope you like it :)\n"
    "QUOBIND sites:\n"
    "               Quobind Crew, 2:420/117.3\n"
    "               quobind@example.org      \n"
    "\n"
    "(C) 1996 QUOBIND. Coded, drawn and composed by the crew.\n";

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool swap_file_left(const capture_run& run)
{
    return std::filesystem::exists(std::filesystem::symlink_status(run.dir + "/swapfile.$$$"));
}

}  // namespace

TEST(exit_path, writes_the_farewell_text_deletes_the_swap_file_and_exits_0)
{
    for (const char* program : {"", "--no-title"}) {
        SCOPED_TRACE(program);
        const capture_run run = run_capture(program[0] ? std::vector<std::string>{program} : std::vector<std::string>{});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, farewell);
        EXPECT_FALSE(swap_file_left(run));
        const log_event& exit = run.first("exit");
        EXPECT_EQ(exit.text("reason"), "end");
        EXPECT_EQ(exit.number("status"), 0);
        EXPECT_EQ(run.all("music_start").size(), 1u);
    }
}

TEST(exit_path, the_contact_lines_are_forty_characters)
{
    const capture_run run = run_capture({"--no-title"});
    size_t start = 0;
    int line = 0;
    for (size_t end; (end = run.output.find('\n', start)) != std::string::npos; start = end + 1, ++line)
        if (line == 2 || line == 3) {
            EXPECT_EQ(end - start, 40u) << "line " << line + 1;
        }
}

TEST(exit_path, stop_at_leaves_through_the_exit_path_as_a_close)
{
    const capture_run run = run_capture({"--stop-at", "100"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, farewell);
    EXPECT_EQ(run.first("exit").text("reason"), "close");
    EXPECT_FALSE(swap_file_left(run));
}

TEST(staging, the_swap_file_is_used_only_when_it_is_a_plain_file_of_our_own_and_free_and_a_failure_says_why)
{
    // The signal of a write past a file-size limit at its default, as in a user's shell: the
    // show must not rely on its caller ignoring it.
    std::signal(SIGXFSZ, SIG_DFL);
    const bool root = geteuid() == 0;
    struct name_case {
        const char* what;
        const char* prepare;     // shell text run in the run's directory just before the tool
        int status;
        const char* line;        // standard output, or null for the farewell
        const char* kept;        // a file that must still hold "keep\n", or null
        const char* absent;      // a file that must not be there afterwards, or null
    };
    const std::string other_user = root ? "echo keep > 'swapfile.$$$'; chmod 666 'swapfile.$$$'; chown nobody 'swapfile.$$$';" : "";
    // A folder the tool may not write to; root's right to write anywhere is taken from it.
    const std::string read_only = std::string("touch log.jsonl stdout.txt stderr.txt; chmod 555 .; ") +
                                  (root ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "") +
                                  "sh -c '\"$0\" \"$@\"; s=$?; chmod 755 .; exit $s'";
    const name_case cases[] = {
        {"a file of our own left by an earlier run is reused", "echo keep > 'swapfile.$$$'; chmod 644 'swapfile.$$$';", 0,
         nullptr, nullptr, nullptr},
        {"another user's world-writable file", other_user.c_str(), 1,
         "Error opening swapfile.\nIs owned by another user\n", "swapfile.$$$", nullptr},
        {"a hard link to a file elsewhere", "echo keep > elsewhere; ln elsewhere 'swapfile.$$$';", 1,
         "Error opening swapfile.\nIs a second name of another file (a hard link)\n", "elsewhere", nullptr},
        {"a FIFO (the open must not block)", "mkfifo 'swapfile.$$$'; timeout 20", 1,
         "Error opening swapfile.\nIs not a plain file\n", nullptr, nullptr},
        {"a directory", "mkdir 'swapfile.$$$';", 1, "Error opening swapfile.\nIs a directory\n", nullptr, nullptr},
        {"a symbolic link to a file", "echo keep > target; ln -s target 'swapfile.$$$';", 1,
         "Error opening swapfile.\nIs a symbolic link\n", "target", nullptr},
        {"a dangling symbolic link", "ln -s target 'swapfile.$$$';", 1, "Error opening swapfile.\nIs a symbolic link\n",
         nullptr, "target"},
        // Descriptor 9 holds the lock a running show holds, and the tool inherits it.
        {"a file locked by a run", "echo keep > 'swapfile.$$$'; exec 9< 'swapfile.$$$'; flock 9;", 1,
         "Error opening swapfile.\nIs in use by another run of the show\n", "swapfile.$$$", nullptr},
        {"a folder the user may not write to", read_only.c_str(), 1, "Error opening swapfile.\nPermission denied\n",
         nullptr, "swapfile.$$$"},
        // The three standard descriptors and the log are open: none is left for the swap file.
        {"no descriptor left", "sh -c 'exec 3>&-; ulimit -n 4; exec \"$0\" \"$@\"'", 1, "Error opening swapfile.\nToo many open files\n", nullptr,
         "swapfile.$$$"},
        // What was written before the limit goes: a partial file is of no use.
        {"a file-size limit makes the write short", "ulimit -f 8;", 1, "Error writing swapfile.\nFile too large\n",
         nullptr, "swapfile.$$$"},
    };
    for (const name_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.prepare[0]) {
            std::printf("skipped, needs root: %s\n", c.what);
            continue;
        }
        const capture_run run = run_capture({}, c.prepare);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.line ? c.line : farewell);
        EXPECT_EQ(run.first("exit").text("reason"), c.status == 0 ? "end" : "failure");
        if (c.kept) {
            EXPECT_TRUE(read_file(run.dir + "/" + c.kept) == "keep\n") << c.kept << " was changed";
        }
        if (c.absent) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(run.dir + "/" + c.absent)))
                << c.absent << " is there";
        }
        if (c.status == 0) {
            EXPECT_FALSE(swap_file_left(run));
        }
    }
}

TEST(staging, a_full_disk_says_so_and_leaves_no_partial_swap_file)
{
    // A 64 KiB file system of its own, in a mount namespace of its own, is the full disk: the
    // title picture does not fit. The run's log and what it left are copied out before the
    // namespace and its file system go.
    // A user namespace where there is one, or root's own mount namespace. A chroot allows
    // neither (the kernel refuses the one, and the other cannot make the chroot's root
    // private): only there is the case left out.
    std::string unshare;
    for (const char* way : {"unshare -rm", "unshare -m"})
        if (unshare.empty() && std::system(("d=$(mktemp -d) && " + std::string(way) +
                                            " mount -t tmpfs -o size=64k tmpfs $d 2> /dev/null; s=$?; rmdir $d; exit $s")
                                               .c_str()) == 0)
            unshare = way;
    if (unshare.empty())
        GTEST_SKIP() << "no mount namespace of our own (unshare -rm, or -m as root) for a small file system";
    const std::string full_disk =
        "mkdir small; " + unshare + " sh -c 'mount -t tmpfs -o size=64k tmpfs small && cd small && \"$0\" \"$@\"; s=$?;"
        " cp log.jsonl ..; ls -A > ../left.txt; exit $s'";
    const capture_run run = run_capture({}, full_disk);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Error writing swapfile.\nNo space left on device\n");
    EXPECT_EQ(run.first("exit").text("reason"), "failure");
    EXPECT_EQ(read_file(run.dir + "/left.txt"), "log.jsonl\n") << "the partial swap file was left";
}

TEST(staging, of_shows_started_together_in_one_directory_one_runs_and_the_others_leave_its_file_alone)
{
    const capture_run alone = run_capture({"--no-title", "--hashes", "hashes"});
    ASSERT_EQ(alone.status, 0);
    const std::string expected = read_file(alone.dir + "/hashes");
    constexpr int shows = 6;
    const std::string tool = capture_tool_path();
    const capture_run together = run_capture(
        {"--no-title"}, "for i in 1 2 3 4 5 6; do ('" + tool + "' --no-title --hashes hashes$i > out$i 2>&1;"
                        " echo $? > status$i) & done; wait;");
    int finished = 0;
    for (int i = 1; i <= shows; ++i) {
        SCOPED_TRACE("show " + std::to_string(i));
        const std::string n = std::to_string(i);
        const std::string status = read_file(together.dir + "/status" + n);
        const std::string output = read_file(together.dir + "/out" + n);
        if (status == "0\n") {
            ++finished;
            EXPECT_EQ(output, farewell);
            EXPECT_TRUE(read_file(together.dir + "/hashes" + n) == expected) << "frames differ from a show run alone";
        } else {
            EXPECT_EQ(status, "1\n");
            EXPECT_EQ(output, "Error opening swapfile.\nIs in use by another run of the show\n");
        }
    }
    EXPECT_GE(finished, 1);
    // The run after them all finds the name free: no file left, none locked.
    EXPECT_EQ(together.status, 0);
    EXPECT_FALSE(swap_file_left(together));
}

TEST(exit_path, a_farewell_into_a_closed_pipe_still_removes_the_swap_file_and_exits_0)
{
    // `demo | tee log` with tee gone: SIGPIPE at its default, as in a user's shell.
    std::signal(SIGPIPE, SIG_DFL);
    std::string dir = (std::filesystem::temp_directory_path() / "demo-pipe-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        execl(capture_tool_path(), capture_tool_path(), "--stop-at", "100", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/swapfile.$$$"));
    std::filesystem::remove_all(dir);
}

TEST(capture_tool, an_output_it_cannot_write_ends_the_run_with_the_reason_and_status_1)
{
    struct output_case {
        std::vector<std::string> args;
        const char* prepare;
        const char* message;     // what standard error must hold
        bool before_the_show;    // found before anything ran
    };
    const output_case cases[] = {
        {{"--log", "/dev/full"}, "", "cannot write /dev/full: No space left on device", false},
        {{"--wav", "/dev/full"}, "", "cannot write /dev/full: No space left on device", false},
        {{"--video", "/dev/full", "--video-size", "64x48"}, "", "cannot write /dev/full: No space left on device", false},
        {{"--no-title", "--video", "/dev/null", "--video-size", "64x48", "--video-audio", "/dev/full"}, "",
         "cannot write /dev/full: No space left on device", false},
        {{"--hashes", "/dev/full"}, "", "cannot write /dev/full: No space left on device", false},
        {{"--contact-sheet", "/nonexistent/s.png"}, "", "cannot write /nonexistent/s.png: No such file or directory",
         true},
        {{"--out", "frames", "--frames", "600"}, "mkdir -p frames/frame-000600.png;",
         "cannot write frames/frame-000600.png: Is a directory", false},
        {{"--out", "frames", "--frames", "5"}, "touch frames;", "cannot write frames: Not a directory", true},
    };
    for (const output_case& c : cases) {
        std::string what;
        for (const std::string& a : c.args)
            what += a + " ";
        SCOPED_TRACE(what);
        const capture_run run = run_capture(c.args, c.prepare);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(swap_file_left(run));
        if (c.before_the_show) {
            EXPECT_EQ(run.output, "");
            EXPECT_TRUE(run.all("part").empty());
        }
    }
}

TEST(capture_tool, started_with_a_standard_descriptor_closed_it_writes_nothing_meant_for_it_into_its_files)
{
    // Otherwise the log takes the number of the closed descriptor, and what is written there
    // lands in the log.
    struct closed_case {
        const char* close;  // shell text that starts the tool with the descriptor closed
        std::vector<std::string> args;
        int status;
        const char* stray;  // what is written to that descriptor
    };
    const closed_case cases[] = {
        {"sh -c 'exec \"$0\" \"$@\" >&-'", {"--part", "final_blur"}, 0, "Thx for watching"},
        {"sh -c 'exec \"$0\" \"$@\" 2>&-'", {"--wav", "no-such-folder/w.wav"}, 1, "cannot write"},
    };
    for (const closed_case& c : cases) {
        SCOPED_TRACE(c.close);
        const capture_run run = run_capture(c.args, c.close);
        EXPECT_EQ(run.status, c.status);
        const std::string log = read_file(run.dir + "/log.jsonl");
        EXPECT_EQ(log.find(c.stray), std::string::npos) << log;
        EXPECT_FALSE(swap_file_left(run));
    }
}

TEST(capture_tool, makes_the_frames_folder_and_its_parents)
{
    const capture_run run = run_capture({"--no-title", "--stop-at", "10", "--out", "a/b/frames", "--frames", "3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::exists(run.dir + "/a/b/frames/frame-000003.png"));
}

TEST(capture_tool, rejects_a_frame_number_beyond_what_a_frame_list_takes_in_every_option)
{
    const std::string huge = "99999999999999999999";
    for (const char* option : {"--frames", "--stop-at", "--key", "--key-down", "--key-up"}) {
        SCOPED_TRACE(option);
        const std::string value = option[2] == 'k' ? huge + ":esc" : huge;
        std::vector<std::string> args = {option, value};
        if (option[2] == 'f')
            args.insert(args.end(), {"--out", "frames"});
        const capture_run run = run_capture(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("bad frame"), std::string::npos) << run.errors;
    }
}

TEST(capture_tool, takes_numbers_only_as_plain_decimals_and_no_empty_file_name_and_nothing_after_the_options)
{
    struct option_case {
        std::vector<std::string> args;
        int status;
        const char* message;  // what standard error must hold
    };
    const char* size = "bad video size";
    const char* pause = "bad pause";
    const option_case cases[] = {
        {{"--video", "v.raw", "--video-size", "64x48junk"}, 2, size},
        {{"--video", "v.raw", "--video-size", " 64x 48"}, 2, size},
        {{"--video", "v.raw", "--video-size", "+64x48"}, 2, size},
        {{"--video", "v.raw", "--video-size", "4294967360x4294967344"}, 2, size},  // 64x48 wrapped
        {{"--pause", "0:0x10"}, 2, pause},
        {{"--pause", "0:1e3"}, 2, pause},
        {{"--pause", "0: 1"}, 2, pause},
        {{"--pause", "0:inf"}, 2, pause},
        {{"--pause", "0:0.0005"}, 2, pause},
        {{"--log", ""}, 2, "empty file name for: --log"},
        {{"--wav", ""}, 2, "empty file name for: --wav"},
        {{"--hashes", ""}, 2, "empty file name for: --hashes"},
        {{"--video", "-v.raw"}, 2, "write ./-NAME"},  // most likely an option whose file was left out
        {{"--out", "-"}, 2, "write ./-NAME"},         // frames are files, not a stream
        {{"--wav", "-", "--hashes", "-"}, 2, "only one output can go to standard output"},
        {{"--log", "log.jsonl", "--", "--part", "final_blur"}, 2, "unexpected argument: --part"},
        {{"--part", "final_blur", "--frames", "20000-30000"}, 2, "selects no frame of the run"},
        // What is well formed still runs.
        {{"--part", "final_blur", "--video", "v.raw", "--video-size", "064x48", "--pause", "5:0.25", "--log",
          "log.jsonl", "--"},
         0, ""},
        {{"--part", "final_blur", "--frames", "100-30000"}, 0, ""},
    };
    for (const option_case& c : cases) {
        std::string what;
        for (const std::string& a : c.args)
            what += "'" + a + "' ";
        SCOPED_TRACE(what);
        const capture_run run = run_capture(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

TEST(capture_tool, writes_a_stream_named_dash_to_standard_output_and_its_own_text_to_standard_error)
{
    const capture_run to_file = run_capture({"--part", "final_blur", "--wav", "w.wav"});
    const capture_run to_output = run_capture({"--part", "final_blur", "--wav", "-"});
    ASSERT_EQ(to_file.status, 0);
    ASSERT_EQ(to_output.status, 0);
    EXPECT_EQ(to_output.output, read_file(to_file.dir + "/w.wav"));  // nothing of the show among it
    ASSERT_FALSE(to_file.output.empty());
    EXPECT_NE(to_output.errors.find(to_file.output), std::string::npos) << to_output.errors;
    // A file whose name starts with '-' is still written when asked for plainly.
    const capture_run dashed = run_capture({"--part", "final_blur", "--wav", "./-w.wav"});
    EXPECT_EQ(dashed.status, 0);
    EXPECT_EQ(read_file(dashed.dir + "/-w.wav"), read_file(to_file.dir + "/w.wav"));
}
