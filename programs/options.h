// The command line of demo and demo-vga.
#pragma once

#include "platform/outputs/window/window.h"

#include <cstdint>

struct program_options {
    window_options window;
    bool mute = false;
    float volume = 100;
    bool fullscreen_given = false, mute_given = false, volume_given = false;  // on the command line
    bool crt_given = false, motion_given = false, gentle_given = false;
    bool no_settings = false;    // the remembered settings neither read nor written
    const char* from = nullptr;  // the part to start at, or null
    int64_t at_ms = -1;          // the show's time to start at (--at), or -1
    bool loop = false;           // plays the show again from its beginning when it ends
    const char* screenshots = nullptr;   // the folder screenshots go to, or null: the settings' or the default
    const char* audio_device = nullptr;  // SDL's name of the sound output, or null: the default
    bool list_audio_devices = false;     // lists them and ends
};

// Reads the command line. --help and --version print to standard output and end the program
// with status 0; a wrong option or value prints the usage, a wrong part name the names of the
// parts, to standard error, and ends it with status 2. `program` is the installed name.
program_options parse_program_options(int argc, char** argv, const char* program, bool with_title);
