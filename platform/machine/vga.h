// The emulated VGA: display mode, video memory, DAC, border and the retrace timing that
// defines which picture is frame n. Internal to the platform layer.
#pragma once

#include "clock.h"
#include "vga_view.h"

#include <cstdint>
#include <vector>

vga_view vga_current_view();

// Power-on state: text mode, default palette, retrace 0 at time 0.
void vga_reset();

void vga_port_out(uint16_t port, uint8_t value);

// Records every port write from now on into `log` (port << 8 | value), for the tests;
// nullptr stops recording.
void vga_record_port_writes(std::vector<uint32_t>* log);
uint8_t vga_port_in(uint16_t port);

// Runs the retraces that began up to `now`: each one completes the previous frame if the show
// has not waited since, then starts a new one.
void vga_catch_up(clock_time now);

// The show waits (for a retrace or at a pacing point): the pending frame is complete.
void vga_complete_pending_frame();

// The show woke at `woke` from a sleep due to end at `due`: the retraces that began between
// are owed to it, and its next waits for a retrace end at once, one for each
// (vga_take_owed_retrace).
void vga_note_late_wake(clock_time due, clock_time woke);
bool vga_take_owed_retrace();
// A part's first wait: the retraces that began since the show's last wait for one (while the
// part loaded) are owed too, as if the loading had taken no time.
void vga_owe_retraces_since_wait();
// Sleeps until the next retrace begins.
void vga_sleep_to_next_retrace();
// The retraces owed now: they have begun, but the waits have not taken them yet.
int64_t vga_owed_retraces();

// Number of the last retrace that began (counted from the program's start at 0) and when.
int64_t vga_last_retrace();
clock_time vga_last_retrace_time();
clock_time vga_next_retrace_time();
bool vga_in_retrace(clock_time t);
