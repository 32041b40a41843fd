// The machine that ties the emulated pieces together: the two clocks, the touch points at
// which input and close requests are taken, and the output (platform/machine/output.h) that its
// picture and sound go to. Internal to the platform layer.
#pragma once

#include "clock.h"

#include <cstdint>

struct machine_output;

// Real time: the machine's clock, SDL for the devices; signals end the show.
void machine_start_real(const machine_output* output);
// Virtual time for tests and capture: a clock only the waits advance, no audio device.
// A null output shows, hears and logs nothing.
void machine_start_virtual(const machine_output* output);
bool machine_is_virtual();
// Runs the show in virtual time with nothing shown or heard until part `part` begins (its
// trace point), then goes on from there with `output`: in real time when `real`, so the
// window opens on the show exactly as it stands at that part.
void machine_start_at_part(const char* part, const machine_output* output, bool real);
// The sequencer's trace point: part `name` begins.
void machine_part_began(const char* name);

// Pause: the clock and the mixer stop together, so nothing the show can observe changes. The
// show stays at the touch point where the pause found it, and the output's input keeps being
// taken (the window keeps answering) until the pause ends or a close is asked for. Called on
// the show's thread, by the outputs' input handlers.
void machine_set_paused(bool paused);
bool machine_is_paused();

// A point at which the show touches the platform: input, a pending close request.
void machine_touch();
// The show waits (for a retrace or at a pacing point): time catches up, the frame is complete.
void machine_wait_point();
void machine_sleep_until(clock_time t);
// Asks the show to leave through its exit path at the next touch point (async-signal-safe).
void machine_request_close();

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
