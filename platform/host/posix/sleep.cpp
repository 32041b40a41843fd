// The waits' sleep on POSIX systems.

#include "platform/host/sleep.h"

#include <thread>

void sleep_until_deadline(std::chrono::steady_clock::time_point deadline) { std::this_thread::sleep_until(deadline); }
