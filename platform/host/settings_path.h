// Where the system keeps a user's settings for a program, and the user's pictures. Internal to
// the platform layer.
#pragma once

#include <filesystem>
#include <string>

// The file `name` in the program's folder of the user's settings: on Windows in the user's
// AppData (%APPDATA%\quobind\NAME), elsewhere $XDG_CONFIG_HOME/quobind/NAME, ~/.config when
// that is not set. Empty when the system gives no such place (no HOME, no APPDATA).
std::filesystem::path user_settings_file(const char* name);

// The folder of the user's pictures, as a file name the C library's functions take: on Windows
// the Pictures known folder; elsewhere the XDG pictures folder (user-dirs.dirs, as xdg-user-dir
// PICTURES gives it, or $XDG_PICTURES_DIR), else ~/Pictures where there is one, else the home
// folder. Empty when there is no home folder: the current folder.
std::string user_pictures_folder();
