// The settings the programs remember between runs: the window's size and place, fullscreen, the
// sound's volume and mute, the picture's CRT look, motion and gentle mode, and the screenshots'
// folder. They are read at the start, where an option on the command line wins for that run,
// and written at the end with what the viewer changed during the run (a key, the window moved
// or resized); what the command line set for one run is not kept. The file is plain lines of
// NAME=VALUE (platform/host/settings_path.h says where): a line that is not understood is
// passed over alone, and comments, names of a later version and such lines stay as they are
// when the file is written. A file that cannot be read is left as it is.
#pragma once

#include <string>
#include <vector>

struct settings {
    bool has_size = false;
    int width = 0, height = 0;
    bool has_position = false;
    int x = 0, y = 0;
    bool has_fullscreen = false;
    bool fullscreen = false;
    bool has_volume = false;
    float volume = 100;          // 0 to 100, as the volume keys step it
    bool has_mute = false;
    bool mute = false;
    bool has_crt = false;
    bool crt = false;
    bool has_motion = false;
    bool blend = false;          // motion=blend, else exact
    bool has_screenshots = false;
    std::string screenshots;     // the folder screenshots go to
    bool has_gentle = false;
    bool gentle = false;         // flashes softened (gentle=yes)
};

// The text's settings, line by line: each good line sets its setting, and one that is damaged
// (not NAME=VALUE, or a value out of range) is passed over, its number added to `bad_lines`.
// Comments and names it does not know (a later version's) are passed over. True when no line is
// damaged.
bool parse_settings(const std::string& text, settings* out, std::vector<int>* bad_lines);
// `text` (the file as it was read, or empty) with the settings in it: the lines of each setting
// given its value, and a setting it lacks added at its end; its comments, other names and
// damaged lines kept as they are. An empty text gets a heading first.
std::string format_settings(const settings& s, const std::string& text = "");

struct program_options;

// Reads the user's settings file and gives the options the command line did not: once at the
// start, before the show. `program` names the program in the line a file that is not used, or
// a damaged line, gets.
void apply_remembered_settings(program_options* options, const char* program);
// At the end, writes what changed during the run (settings_path.h); a file that cannot be
// written says so in one line.
void remember_settings_at_end();
