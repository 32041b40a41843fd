// The machine that ties the emulated pieces together: the two clocks, the touch points at
// which input and close requests are taken, and the output (output.h) that its picture and
// sound go to. Internal to the platform layer.
#pragma once

#include "clock.h"

#include <cstdint>

struct machine_output;

// Real time: the machine's clock; signals end the show.
void machine_start_real(const machine_output* output);
// Virtual time for tests and capture: a clock only the waits advance, no audio device.
// A null output shows, hears and logs nothing.
void machine_start_virtual(const machine_output* output);
bool machine_is_virtual();
// Runs the show in virtual time with nothing shown or heard until part `part` begins (its
// trace point), then goes on from there with `output`: in real time when `real`, so the
// window opens on the show exactly as it stands at that part.
void machine_start_at_part(const char* part, const machine_output* output, bool real);
// The same, on to the show's time `at` (from the program's start; a negative time is 0): the
// output takes over at the first touch point at or after it, with the frame of that time.
// A time past the show's end: at its end.
void machine_start_at_time(clock_time at, const machine_output* output, bool real);
// The sequencer's trace point: part `name` begins.
void machine_part_began(const char* name);

// Jumps to another part (the window's Page Down and Page Up) and the loop (--loop): the show
// leaves where it is at its next touch point by throwing show_jump, which the program catches;
// it then resets the show's own state (reset_show, core/run_demo.h), calls machine_begin_jump
// and runs the show again. The run-up is that of machine_start_at_part: in virtual time from
// the show's beginning, nothing shown or heard, then in real time from the part's start.
struct show_jump {};
// The parts of the program's show in running order, and whether it plays again from its first
// when it ends (the farewell then comes only when it is left).
void machine_set_parts(const char* const* names, int count, bool loop);
void machine_begin_jump();

// What an output may ask of the machine (a close request, a touch point, the pause, keys, the
// current view, the end at once) is declared with the output's record, in output.h.

// The show waits (for a retrace or at a pacing point): time catches up, the frame is complete.
void machine_wait_point();
void machine_sleep_until(clock_time t);
// Real time: the show's clock stands until the show's next wait, so that the work before it
// (the window's opening, a picture's loading, the music's start) takes none of its time, as
// in virtual time. At the program's start and at the music's.
void machine_hold_to_next_wait();
// The show's time where its last wait ended, as virtual time has it: the moment it waited for,
// however late it woke, for the show's work since takes none of its time. What starts there
// (the music) starts at that moment, as in the capture tool.
clock_time machine_waited_until();
// A wait that ended without sleeping (a retrace owed) ended at `t` as the show's time has it.
void machine_waited_to(clock_time t);

// Notifications from the emulated VGA.
void machine_retrace_began(int64_t n);
void machine_frame_complete(int64_t n);
void machine_mode_changed(int mode);
void machine_border_changed(uint8_t colour);

// From the sound output in virtual time: the music as heard (`frames` null: silence).
void machine_music_started();
void machine_hear(const int16_t* frames, int count);

// One event for the record of what ran when, with the frame being composed.
void machine_log_event(const char* event, const char* fields);
