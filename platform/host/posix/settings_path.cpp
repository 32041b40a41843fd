// Where a user's settings and pictures are on POSIX systems: the XDG base and user folders.

#include "platform/host/settings_path.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : "";
}

bool is_folder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A value of user-dirs.dirs: "$HOME/Pictures" or "/absolute/path", quoted, with \ escapes;
// empty for anything else.
std::string user_dirs_value(const std::string& quoted, const std::string& home)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return "";
    std::string value;
    for (size_t i = 1; i + 1 < quoted.size(); ++i)
        value += quoted[i] == '\\' && i + 2 < quoted.size() ? quoted[++i] : quoted[i];
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
        return home.empty() ? "" : home + value.substr(5);
    return value.rfind('/', 0) == 0 ? value : "";
}

}  // namespace

std::filesystem::path user_settings_file(const char* name)
{
    // As the XDG base directories say: a relative XDG_CONFIG_HOME is not to be used.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::filesystem::path(config) / "quobind" / name;
    const std::string home = home_folder();
    if (!home.empty())
        return std::filesystem::path(home) / ".config" / "quobind" / name;
    return {};
}

std::string user_pictures_folder()
{
    const std::string home = home_folder();
    // user-dirs.dirs wins over the variable, as in xdg-user-dir.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs = config && config[0] == '/' ? std::string(config) + "/user-dirs.dirs"
                             : home.empty()            ? ""
                                                       : home + "/.config/user-dirs.dirs";
    std::ifstream in(dirs);
    std::string found;
    for (std::string line; !dirs.empty() && std::getline(in, line);)
        if (line.rfind("XDG_PICTURES_DIR=", 0) == 0)
            found = user_dirs_value(line.substr(17), home);
    const char* variable = std::getenv("XDG_PICTURES_DIR");
    if (found.empty() && variable && variable[0] == '/')
        found = variable;
    if (!found.empty())
        return found;
    if (!home.empty() && is_folder(home + "/Pictures"))
        return home + "/Pictures";
    return home;
}
