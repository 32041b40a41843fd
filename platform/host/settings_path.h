// Where the system keeps a user's settings for a program. Internal to the platform layer.
#pragma once

#include <filesystem>

// The file `name` in the program's folder of the user's settings: on Windows in the user's
// AppData (%APPDATA%\quobind\NAME), elsewhere $XDG_CONFIG_HOME/quobind/NAME, ~/.config when
// that is not set. Empty when the system gives no such place (no HOME, no APPDATA).
std::filesystem::path user_settings_file(const char* name);
