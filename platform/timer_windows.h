// The waits on Windows. Internal to the platform layer.
#pragma once

#include "clock.h"

// Sleeps until the real-time clock reads `t`, on a high-resolution waitable timer: a wait for
// the next retrace ends within a fraction of a millisecond of it and never spins.
void sleep_on_timer(clock_time t);
