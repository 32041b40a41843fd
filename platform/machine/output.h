// Where the emulated machine's picture and sound go and where its input comes from. The
// desktop window, the capture tool and the browser page are outputs of one machine: each
// fills in this record in a file of its own, and may ask of the machine what is declared
// below it, and nothing else. Internal to the platform layer.
#pragma once

#include "clock.h"
#include "vga.h"

#include <cstdint>

// Filled in by member name; a member left out is null, and the machine does without it.
struct machine_output {
    // The card changed mode: a graphics mode turns the screen on, text mode turns it off.
    void (*set_mode)(vga_mode mode) = nullptr;
    // Frame n is complete: `view` is what the screen shows from retrace n, at `shown_from`,
    // until the next retrace begins, at `shown_until`.
    void (*present)(int64_t n, const vga_view& view, clock_time shown_from, clock_time shown_until) = nullptr;
    // Retrace n begins: the moment at which scheduled input is delivered.
    void (*retrace_began)(int64_t n) = nullptr;
    // Takes the input that is waiting: keys go to machine_key_event, a request to leave to
    // machine_request_close.
    void (*poll_input)() = nullptr;
    // Virtual time only: the music as heard from its first note; `frames` null is silence.
    void (*music_started)() = nullptr;
    void (*hear)(const int16_t* frames, int count) = nullptr;
    // One line of the record of what ran when: a JSON object without its braces.
    void (*log)(const char* fields) = nullptr;
    // The program is about to end with `status`: close what is open.
    void (*finish)(int status) = nullptr;
    // The show goes on with this output from now on (at the machine's start, and when a run
    // started at a part reaches it): the moment to line its own record of time up with the clock.
    void (*begin)() = nullptr;
    // Real time: the show sleeps until t. An output with timed work of its own (the window
    // draws at the display's refreshes) does it meanwhile and returns at t; null: the clock's
    // sleep.
    void (*sleep_until)(clock_time t) = nullptr;
};

// What an output may ask of the machine, from its callbacks and its input handlers. Besides
// these it reads the clock (clock.h: clock_now, clock_wall_now); the outputs that take keys
// from SDL go through platform/keys, which sets the volume and mute of what is heard
// (sound.h); the window adds its presenting time to a real-time run's figures (stats.h); the
// browser page holds its clock for the first gesture (clock_web.h); its sound is the
// machine's device for the page (sound_device_web.cpp), which the page's script plays.

// The show leaves through its exit path at the next touch point (async-signal-safe).
void machine_request_close();
// A touch point now: the output's input is taken, and after a close request the exit path
// runs from here and does not return.
void machine_touch();
// Pause: the clock and the mixer stop together, so nothing the show can observe changes. The
// show stays at the touch point where the pause found it, and the output's input keeps being
// taken (the window keeps answering) until the pause ends or a close is asked for.
void machine_set_paused(bool paused);
bool machine_is_paused();
// A key of the emulated keyboard, in set-1 scan codes (the make code, without an E0h prefix
// for the grey keys): a press and every auto-repeat is `pressed`, the release is not.
void machine_key_event(uint8_t make_code, bool extended, bool pressed);
// Asks the show to go on from the start of the part `step` parts after the one running now (a
// negative step: before it; at most back to the first), at the next touch point; returns that
// part's name, or null when there is none (past the last, or the program gave no parts).
const char* machine_jump_by(int step);
// Asks the show to go on from its time `step` later (negative: earlier, at most back to its
// beginning; past its end: at its end), counted from now or from a seek not yet begun, at the
// next touch point, with everything as it would be there; returns the time sought, or -1 when
// there is none (a run-up is under way, or the program gave no parts).
clock_time machine_seek_by(clock_time step);
// The part running now: its index among the program's parts (machine_set_parts), -1 before
// the first began or when the program gave none.
int machine_part_index();
// A control key the output took (platform/keys/control_keys.h), by its name, for the record of
// what ran when.
void machine_log_control(const char* name);
// What the screen shows at this moment (a window that opens shows it at once).
vga_view machine_current_view();
// Ends the program at once with `status`, for an output that cannot go on (a file it cannot
// write, no window, the display gone): standard output and the other open files are flushed
// and the swap file is removed; nothing else of the exit path runs, no output's finish and no
// destructor (the music's thread may be running). Safe inside an output's own callbacks.
[[noreturn]] void machine_end_at_once(int status);

// The machine inside another program's process (a frontend that loads the show as a library):
// it installs no signal handler, and the show's exit path, its outputs finished, throws
// show_exit to the thread that runs the show in place of ending the process.
struct show_exit {
    int status;
};
void machine_set_hosted(bool hosted);
// The show run again from its beginning in virtual time, in the same process: whatever a run
// left midway (a close asked for, the exit path begun, a pause, a jump asked for, the music's
// clock held, a screen held) put back first. The show's own state is the program's to reset
// (reset_show, core/run_demo.h).
void machine_start_again(const machine_output* output);
// Whether the music plays: between its start and its stop the output hears every frame of it.
bool machine_music_playing();
