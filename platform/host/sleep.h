// The waits' sleep, as the system does it best. Internal to the platform layer.
#pragma once

#include <chrono>

// Sleeps until `deadline` without spinning. On Windows it sleeps on a high-resolution
// waitable timer, since the standard library's sleeps there go by whole ticks of the system
// timer: a wait for the next retrace ends within a fraction of a millisecond of it.
void sleep_until_deadline(std::chrono::steady_clock::time_point deadline);
