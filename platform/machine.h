// The machine that ties the emulated pieces together: the two clocks, the touch points at
// which window events and close requests are taken, and the retrace notifications that the
// window and the capture tool act on. Internal to the platform layer.
#pragma once

#include "clock.h"

#include <cstdint>

struct capture_options;

// Real time: a window on the first graphics mode, SDL audio, signals end the show.
void machine_start_real();
// Virtual time for tests and capture: no window, no audio device.
void machine_start_virtual(const capture_options* capture);
bool machine_is_virtual();

// A point at which the show touches the platform: window events, a pending close request.
void machine_touch();
// The show waits (for a retrace or at a pacing point): time catches up, the frame is complete.
void machine_wait_point();
void machine_sleep_until(clock_time t);
// Writes what is on the screen to quobind-NNN.png in the current directory.
void machine_screenshot();
// Asks the show to leave through its exit path at the next touch point (async-signal-safe).
void machine_request_close();

// Notifications from the emulated VGA.
void machine_retrace_began(int64_t n);
void machine_frame_complete(int64_t n);
void machine_mode_changed(int mode);
void machine_border_changed(uint8_t colour);
