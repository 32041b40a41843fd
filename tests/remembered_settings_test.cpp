// The settings a program reads at its start and keeps at its end, as the programs do it: a
// file that is not used is left as it is, a damaged line costs only itself, a volume asked
// for is heard, and the screenshots go to the folder users expect.
#include "options.h"
#include "platform/host/settings_path.h"
#include "platform/machine/sound.h"
#include "settings.h"
#include "support/child_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string file_text(const std::string& path)
{
    // Binary mode keeps the comparison byte for byte, and a file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each object owns a fresh folder that serves as both HOME and the config folder, and its
// destructor deletes it, so no test sees another's settings.
struct settings_home {
    std::string dir;
    settings_home()
    {
        // mkdtemp overwrites the X's in the string's own buffer, so `dir` holds the real name
        // afterwards.
        dir = (fs::temp_directory_path() / "demo-remembered-XXXXXX").string();
        if (!mkdtemp(dir.data()))
            dir.clear();
        // mkdtemp makes the folder for its owner alone; an unprivileged child running as another
        // user must be able to enter it.
        chmod(dir.c_str(), 0755);
        fs::create_directories(dir + "/quobind");
        // chmod is not subject to the umask, as the mode of a newly created folder is.
        chmod((dir + "/quobind").c_str(), 0755);
    }
    ~settings_home()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file() const { return dir + "/quobind/settings"; }

    // A run of the program in a child process, with XDG_CONFIG_HOME and HOME here: the command
    // line, then what the viewer changes, then the end; what `say` says of its options.
    child_result run(std::vector<std::string> args, void (*during)(),
                     const std::function<std::string(const program_options&)>& say, bool unprivileged = false) const
    {
        // The environment and the sound state change only in the child, so successive runs on one
        // home share nothing but its files, as separate starts of the program would.
        return run_in_child([&] {
            setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
            setenv("HOME", dir.c_str(), 1);
            unsetenv("XDG_PICTURES_DIR");
            // The program name takes the argv[0] place. It must go in before the pointers are
            // gathered, since an insert can move the strings.
            args.insert(args.begin(), "quobind");
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            program_options options =
                parse_program_options(static_cast<int>(args.size()), argv.data(), "quobind", true);
            // Runs after the parsing, so that what the command line asked for is already in the
            // options when the file's values are merged in.
            apply_remembered_settings(&options, "quobind");
            sound_set_volume(options.volume);
            sound_set_muted(options.mute);
            during();
            // Takes no options: a change made by `during` reaches it through shared state, as the
            // volume set by volume_down does.
            remember_settings_at_end();
            // Reports the options as the run started with them, so a volume changed by `during`
            // shows in the file but not here.
            return say(options);
        }, unprivileged);
    }
};

void nothing() {}
std::string mute_and_volume(const program_options& o)
{
    return std::string(o.mute ? "muted " : "heard ") + std::to_string(static_cast<int>(o.volume));
}
void volume_down() { sound_set_volume(50); }

}  // namespace

TEST(remembered_settings, a_file_that_is_not_used_is_left_as_it_is_and_the_show_starts_with_the_defaults)
{
    struct unused {
        const char* what;
        bool unprivileged;
        const char* line;
    };
    const unused cases[] = {
        {"fifo", false, "are not read (it is not a regular file)"},
        {"folder", false, "are not read (it is a folder)"},
        {"huge", false, "are not read (it is larger than 64 KiB)"},
        {"unreadable", true, "cannot be read (Permission denied)"},
    };
    for (const unused& c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 0 does not stop root from reading, so this case needs a child without privileges.
        if (c.unprivileged && !unprivileged_children_work())
            continue;
        const settings_home home;
        const std::string what = c.what;
        // Nobody writes to this fifo, so a program that opened it in the ordinary blocking way
        // would hang here.
        if (what == "fifo")
            mkfifo(home.file().c_str(), 0644);
        if (what == "folder")
            fs::create_directory(home.file());
        // 9 + 70000 bytes exceed the limit of 65536. The valid first line would turn the answer to
        // "muted" if the file were used after all.
        if (what == "huge")
            write_text(home.file(), "mute=yes\n" + std::string(70000, '#'));
        if (what == "unreadable") {
            write_text(home.file(), "mute=yes\n");
            chmod(home.file().c_str(), 0);
        }
        const fs::file_status before = fs::symlink_status(home.file());
        // volume_down gives the run something to save, so an untouched file shows restraint and
        // not just a lack of changes.
        const child_result run = home.run({}, volume_down, mute_and_volume, c.unprivileged);
        EXPECT_EQ(run.errors, "quobind: the settings in " + home.file() + " " + c.line +
                                  ": the show starts with the defaults, and the file is left as it is.\n");
        EXPECT_EQ(run.said, "heard 100");
        EXPECT_EQ(fs::symlink_status(home.file()).type(), before.type());
        // One entry means that no temporary or replacement file was left beside the original.
        EXPECT_EQ(std::distance(fs::directory_iterator(home.dir + "/quobind"), fs::directory_iterator()), 1);
        if (what == "unreadable") {
            EXPECT_EQ(file_text(home.file()), "mute=yes\n");
        }
    }
}

TEST(remembered_settings, a_damaged_line_is_passed_over_alone_and_the_file_s_other_lines_survive_a_rewrite)
{
    const settings_home home;
    write_text(home.file(), "# mine\nvolume=loud\nmute=yes\nshader=lanczos\ncrt=on\n");
    const child_result first = home.run({}, nothing, mute_and_volume);
    EXPECT_EQ(first.errors, "quobind: in the settings in " + home.file() +
                                ", lines 2 and 5 are not understood and passed over.\n");
    EXPECT_EQ(first.said, "muted 100");
    EXPECT_EQ(file_text(home.file()), "# mine\nvolume=loud\nmute=yes\nshader=lanczos\ncrt=on\n")
        << "a run that changes nothing writes nothing";
    home.run({}, volume_down, mute_and_volume);
    // The new volume is appended, and the damaged volume line stays as it was instead of being
    // replaced.
    EXPECT_EQ(file_text(home.file()), "# mine\nvolume=loud\nmute=yes\nshader=lanczos\ncrt=on\nvolume=50.0\n");
}

TEST(remembered_settings, a_volume_on_the_command_line_is_heard_and_the_kept_mute_stays_for_the_next_run)
{
    const settings_home home;
    write_text(home.file(), "mute=yes\nvolume=80.0\n");
    // Asking for a volume lifts the mute kept in the file; the next run shows that an explicit
    // --mute still wins.
    EXPECT_EQ(home.run({"--volume", "30"}, nothing, mute_and_volume).said, "heard 30");
    EXPECT_EQ(home.run({"--volume", "30", "--mute"}, nothing, mute_and_volume).said, "muted 30");
    // Neither 30 nor the lifted mute was saved: command line values last for one run.
    EXPECT_EQ(file_text(home.file()), "mute=yes\nvolume=80.0\n");
    EXPECT_EQ(home.run({}, nothing, mute_and_volume).said, "muted 80");
}

TEST(remembered_settings, screenshots_go_to_the_command_line_s_folder_the_file_s_or_the_user_s_pictures)
{
    const auto folder = [](const program_options& o) { return std::string(o.window.screenshots); };
    const settings_home home;
    // No pictures folder at all: the home folder.
    EXPECT_EQ(home.run({}, nothing, folder).said, home.dir);
    fs::create_directory(home.dir + "/Pictures");
    EXPECT_EQ(home.run({}, nothing, folder).said, home.dir + "/Pictures");
    // The XDG pictures folder as xdg-user-dir gives it, wherever it is, made or not.
    write_text(home.dir + "/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // Bilder was never created, yet it wins over the existing Pictures folder.
    EXPECT_EQ(home.run({}, nothing, folder).said, home.dir + "/Bilder");
    write_text(home.dir + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
    EXPECT_EQ(home.run({}, nothing, folder).said, "/srv/shots");
    // The settings' folder, and the command line's over it.
    write_text(home.file(), "screenshots=/tmp/kept shots\n");
    EXPECT_EQ(home.run({}, nothing, folder).said, "/tmp/kept shots");
    EXPECT_EQ(home.run({"--screenshots", "here"}, nothing, folder).said, "here");
    // Only the settings file is skipped; the folder from user-dirs.dirs still applies.
    EXPECT_EQ(home.run({"--no-settings"}, nothing, folder).said, "/srv/shots");
}
