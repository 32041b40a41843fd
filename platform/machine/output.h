// Where the emulated machine's picture and sound go and where its input comes from. The
// desktop window, the capture tool and the browser page are outputs of one machine: each
// fills in this record in a file of its own, and the machine knows nothing else of them.
// Any member may be null. Internal to the platform layer.
#pragma once

#include "clock.h"
#include "vga.h"

#include <cstdint>

struct machine_output {
    // The card changed mode: a graphics mode turns the screen on, text mode turns it off.
    void (*set_mode)(vga_mode mode);
    // Frame n is complete: `view` is what the screen shows from retrace n, at `shown_from`,
    // until the next retrace begins, at `shown_until`.
    void (*present)(int64_t n, const vga_view& view, clock_time shown_from, clock_time shown_until);
    // Retrace n begins: the moment at which scheduled input is delivered.
    void (*retrace_began)(int64_t n);
    // Takes the input that is waiting: keys go to keyboard_event, a request to leave to
    // machine_request_close.
    void (*poll_input)();
    // Virtual time only: the music as heard from its first note; `frames` null is silence.
    void (*music_started)();
    void (*hear)(const int16_t* frames, int count);
    // One line of the record of what ran when: a JSON object without its braces.
    void (*log)(const char* fields);
    // The program is about to end with `status`: close what is open.
    void (*finish)(int status);
    // Real time: the show sleeps until t. An output with timed work of its own (the window
    // draws at the display's refreshes) does it meanwhile and returns at t; null: the clock's
    // sleep.
    void (*sleep_until)(clock_time t);
};
