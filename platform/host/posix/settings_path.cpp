// Where a POSIX desktop keeps a user's settings (XDG_CONFIG_HOME, or ~/.config).

#include "platform/host/settings_path.h"

#include <cstdlib>

std::filesystem::path user_settings_file(const char* name)
{
    // As the XDG base directories say: a relative XDG_CONFIG_HOME is not to be used.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::filesystem::path(config) / "quobind" / name;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".config" / "quobind" / name;
    return {};
}
