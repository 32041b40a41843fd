// The manual pages' note on a games folder: Debian puts games in /usr/games, which is on the
// PATH of users but not on root's, so a root user who installed the package is told where
// the programs are.
#pragma once

#include <cstdio>
#include <string>

// Writes a NOTES section when FOLDER (where the programs are installed) ends in "/games";
// PROGRAM is the page's program, as roff.
inline void print_games_folder_note(const char* folder, const char* program)
{
    const std::string path = folder;
    if (path.size() < 6 || path.compare(path.size() - 6, 6, "/games") != 0)
        return;
    std::string escaped;
    for (char c : path)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    std::printf(".SH NOTES\nThe programs are installed in\n.IR %s ,\nwhich is on the PATH of every user but root: "
                "a root shell answers \"not found\" to\n.BR %s .\nRun it as a user, or as root by its "
                "whole name,\n.IR %s/%s .\n",
                escaped.c_str(), program, escaped.c_str(), program);
}
