// The desktop window that stands for the monitor: opened by the first graphics mode, closed
// by text mode, scaled crisply to 4:3 with the overscan border around the picture. Its keys
// go to the emulated keyboard, its close button to the exit path.
#pragma once

#include "platform/picture/timeline_bar.h"

struct machine_output;

struct window_options {
    int width = 960;                     // the window's size when it opens, in the display's pixels
    int height = 720;
    bool size_given = false;             // false: on Windows, the size at 100%, scaled as the display is
    bool fullscreen = false;             // opens fullscreen
    bool keep_refresh = false;           // fullscreen leaves the display's mode (rate) as it is
    bool blend = false;                  // refreshes between two frames show both mixed (B toggles it)
    bool crt = false;                    // the picture as a CRT monitor showed it (C toggles it)
    bool gentle = false;                 // flashes softened in what is presented (G toggles it)
    int display = -1;                    // the display (monitor) it opens on, from 0; -1: the first
    bool positioned = false;             // opens at x, y (a place it was at before), when that is
    int x = 0, y = 0;                    // on a display; else centred
    const char* class_name = "quobind";  // the window's class, the program's name
    const char* screenshots = "";        // the folder F12 writes to; empty: the current one
    timeline_parts timeline;             // the show's parts along its time, for the timeline bar
    const char* const* key_help = nullptr;  // the lines F1 or ? shows over the picture
    int key_help_count = 0;
};

// Where the window was in the desktop, and how large, when not fullscreen; and whether it was.
struct window_place {
    bool known = false;           // false: no window has opened
    bool positioned = false;      // x, y known
    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;
};
// As the window manager had placed the window a moment after it opened, and as it was when it
// closed: what the viewer changed meanwhile is what differs.
window_place window_opened_place();
window_place window_last_place();
// The options as they are now: C, B and G turn the CRT look, blended motion and the gentle
// mode on and off.
window_options window_current_options();

const machine_output* window_output(const window_options& options);
const machine_output* window_output();
