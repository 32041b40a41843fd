// The exit path and the failure paths, seen from outside through the capture tool.
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const char farewell[] =
    "Thx for watching first QUOBIND PC demo. We hope you like it :)\n"
    "QUOBIND sites:\n"
    "               Quobind Crew, 2:420/117.3\n"
    "               quobind@example.org      \n"
    "\n"
    "(C) 1996 QUOBIND. Coded, drawn and composed by the crew.\n";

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

TEST(staging, failures_end_with_one_line_and_status_1)
{
    struct failure {
        const char* what;
        const char* prepare;     // shell commands run in the run's directory first
        const char* line;
    };
    const failure cases[] = {
        // Nothing can be created at the name (a directory stands there, root or not).
        {"no file can be created", "mkdir 'swapfile.$$$';", "Error opening swapfile.\n"},
        // A symbolic link at the name is never followed.
        {"a symbolic link at the name", "ln -s target 'swapfile.$$$';", "Error opening swapfile.\n"},
        // A file-size limit makes the write short.
        {"a short write", "trap '' XFSZ; ulimit -f 8;", "Error writing swapfile.\n"},
    };
    for (const failure& f : cases) {
        SCOPED_TRACE(f.what);
        const capture_run run = run_capture({}, f.prepare);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, f.line);
        EXPECT_EQ(run.first("exit").text("reason"), "failure");
        EXPECT_FALSE(std::filesystem::exists(run.dir + "/target")) << "the link was followed";
    }
}
