// What the machine's own files share: the emulated PC's calls (pc_calls.cpp) and its word to
// the output (machine_events.cpp) reach the machine's state (machine.cpp) through these.
#pragma once

#include "output.h"

// The output the show runs with now (never null: an output that does nothing before one).
const machine_output* machine_chosen_output();

// True while the screen is still the one held when a run started at a part went on in real
// time: its frames are not presented until the part changes it.
bool machine_screen_held(const vga_view& view);

// Counts a poll of the keyboard port; true for every one after the first since the show's
// last wait, so that a loop of polls sleeps in real time rather than spinning.
bool machine_poll_sleeps();

// Waits for the next retrace to begin: at once for one the show overslept.
void machine_wait_for_next_retrace();

void machine_set_close_handler(void (*handler)());

// Whether the machine runs inside another program's process (machine_set_hosted).
bool machine_is_hosted();
