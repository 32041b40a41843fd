// The one clock every wait and time-dependent read of the show goes through: the machine's
// steady clock, or a virtual counter that only waits advance (tests and capture).
#pragma once

#include <cstdint>

// Nanoseconds since the program started.
using clock_time = int64_t;

void clock_use_virtual_time();
bool clock_is_virtual();
clock_time clock_now();

// Real time: sleeps until t (no busy-waiting). Virtual time: moves the counter on to t.
void clock_sleep_until(clock_time t);
