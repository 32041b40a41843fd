// The browser page that stands for the monitor, the keyboard and the sound card: the show
// built to WebAssembly, drawing on a canvas and playing through Web Audio. Its script
// (page.js) draws the frames it is handed, passes keys on and holds the clock
// until the viewer's first gesture and while the tab is hidden.
#pragma once

#include "platform/picture/timeline_bar.h"

struct machine_output;

struct web_options {
    bool test = false;    // virtual time: a hash of every frame, the music and the log for the test
    bool hashes = false;  // real time: every frame handed to the page with its hash
    bool blend = false;   // --motion blend: refreshes between two frames show both mixed
    bool crt = false;     // --crt: the CRT look, at the canvas's size (C toggles it)
    bool gentle = false;  // --gentle: flashes softened in what the canvas shows (G toggles it)
    const char* const* key_help = nullptr;  // the lines F1 or ? shows over the picture
    int key_help_count = 0;
};

// In real time the clock is held, the show waiting at its first frame, until the page starts it.
const machine_output* web_output(const web_options& options);

// The show's parts along its time, their names as --from takes them (`ids`), and whether the
// program goes on after a jump (it catches show_jump): without, the page's seeks and jumps
// are refused.
void set_web_show(const timeline_parts& timeline, const char* const* ids, bool jumps);
