// The waits on Windows. Internal to the platform layer.
#pragma once

#include <chrono>

// Sleeps until `deadline`, on a high-resolution waitable timer: a wait for the next retrace
// ends within a fraction of a millisecond of it and never spins.
void sleep_on_timer(std::chrono::steady_clock::time_point deadline);
