// The settings file on disk: only a regular file of a settings file's size is read, a file is
// replaced whole or not at all (shows ending together included), a file that cannot be read is
// left alone, and the failures say their own reason. Cases that need permissions to bite run in
// a child process as the user nobody when the tests run as root.
#include "options.h"
#include "platform/host/settings_file.h"
#include "platform/host/settings_path.h"
#include "platform/machine/sound.h"
#include "settings.h"
#include "support/child_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own that the user nobody may enter, removed at its end.
struct folder {
    std::string dir;
    folder()
    {
        dir = (fs::temp_directory_path() / "demo-settings-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            dir.clear();
        chmod(dir.c_str(), 0755);
    }
    ~folder()
    {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::all, ignored);
        fs::remove_all(dir, ignored);
    }
    std::string operator/(const std::string& name) const { return dir + "/" + name; }
};

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What `work` returns, run in a child process, with its standard error after a newline.
std::string in_child(const std::function<std::string()>& work, bool unprivileged = false)
{
    const child_result r = run_in_child(work, unprivileged);
    return r.said + "\n" + r.errors;
}

std::string outcome_name(settings_read_outcome outcome)
{
    switch (outcome) {
    case settings_read_outcome::absent: return "absent";
    case settings_read_outcome::read: return "read";
    case settings_read_outcome::refused: return "refused";
    case settings_read_outcome::unreadable: return "unreadable";
    }
    return "?";
}

std::string read_outcome(const std::string& path, bool unprivileged = false)
{
    return in_child([&] {
        const settings_read_result r = read_settings_file(path);
        return outcome_name(r.outcome) + " " + (r.outcome == settings_read_outcome::read ? std::to_string(r.text.size())
                                                                                         : r.reason);
    }, unprivileged);
}

// The names in the folder.
std::set<std::string> names_in(const std::string& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(settings_file, only_a_regular_file_of_at_most_64_kib_is_read_and_nothing_is_waited_on)
{
    const folder f;
    mkfifo((f / "fifo").c_str(), 0644);
    fs::create_directory(f / "folder");
    write_text(f / "largest", std::string(settings_file_max_size, '#'));
    write_text(f / "larger", std::string(settings_file_max_size + 1, '#'));
    write_text(f / "unreadable", "mute=yes\n");
    chmod((f / "unreadable").c_str(), 0);
    const struct {
        std::string path;
        bool unprivileged;
        const char* outcome;
    } cases[] = {
        {f / "none", false, "absent \n"},
        {f / "none/below", false, "absent \n"},
        {f / "largest", false, "read 65536\n"},
        {f / "fifo", false, "refused it is not a regular file\n"},
        {"/dev/zero", false, "refused it is not a regular file\n"},
        {f / "folder", false, "refused it is a folder\n"},
        {f / "larger", false, "refused it is larger than 64 KiB\n"},
        {f / "unreadable", true, "unreadable Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.unprivileged && !unprivileged_children_work())
            continue;
        EXPECT_EQ(read_outcome(c.path, c.unprivileged), c.outcome);
    }
}

TEST(settings_file, a_write_puts_the_whole_file_in_place_through_no_link_and_says_its_own_reason)
{
    const folder f;
    const std::string path = f / "quobind/settings";
    // Folders made as needed, for the user alone.
    EXPECT_EQ(write_settings_file(path, "mute=yes\n"), "");
    EXPECT_EQ(file_text(path), "mute=yes\n");
    EXPECT_EQ(fs::status(f / "quobind").permissions() & fs::perms::all, fs::perms::owner_all);
    // A link where an older version put its temporary file is not followed.
    write_text(f / "elsewhere", "keep\n");
    fs::create_symlink(f / "elsewhere", path + ".new");
    EXPECT_EQ(write_settings_file(path, "mute=no\n"), "");
    EXPECT_EQ(file_text(path), "mute=no\n");
    EXPECT_EQ(file_text(f / "elsewhere"), "keep\n");
    // A write that fails (here past a file-size limit) keeps the old file, leaves nothing
    // behind, and says why.
    const std::set<std::string> before = names_in(f / "quobind");
    EXPECT_EQ(in_child([&] {
                  std::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{16, 16};
                  setrlimit(RLIMIT_FSIZE, &limit);
                  return write_settings_file(path, std::string(100, '#') + "\n");
              }),
              "File too large\n");
    EXPECT_EQ(file_text(path), "mute=no\n");
    EXPECT_EQ(names_in(f / "quobind"), before);
    // A folder that cannot be made says why.
    if (!unprivileged_children_work())
        return;
    fs::create_directory(f / "locked");
    chmod((f / "locked").c_str(), 0555);
    EXPECT_EQ(in_child([&] { return write_settings_file(f / "locked/quobind/settings", "mute=yes\n"); }, true),
              "Permission denied\n");
}

TEST(settings_file, shows_writing_at_once_each_put_a_whole_file_in_place)
{
    const folder f;
    const std::string path = f / "quobind/settings";
    constexpr int writers = 6;
    std::vector<std::string> texts;
    for (int i = 0; i < writers; ++i)
        texts.push_back(std::string(20000, static_cast<char>('a' + i)) + "\n");
    std::vector<pid_t> children;
    for (int i = 0; i < writers; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            bool all = true;
            for (int round = 0; round < 40; ++round)
                all = write_settings_file(path, texts[static_cast<size_t>(i)]).empty() && all;
            _exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    std::vector<int> statuses(writers, -1);
    int torn = 0, reads = 0, running = writers;
    while (running > 0) {
        for (int i = 0; i < writers; ++i)
            if (statuses[static_cast<size_t>(i)] == -1 &&
                waitpid(children[static_cast<size_t>(i)], &statuses[static_cast<size_t>(i)], WNOHANG) > 0)
                --running;
        const settings_read_result r = read_settings_file(path);
        if (r.outcome == settings_read_outcome::read) {
            ++reads;
            torn += std::find(texts.begin(), texts.end(), r.text) == texts.end();
        }
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_NE(std::find(texts.begin(), texts.end(), file_text(path)), texts.end());
    EXPECT_EQ(names_in(f / "quobind"), std::set<std::string>{"settings"});
}
