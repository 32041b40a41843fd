/*
 * Serves time from one of two sources chosen by a flag: the steady clock counted from program
 * start, or a counter moved on by clock_sleep_until, which then returns without sleeping.
 */
#include "clock.h"

#ifdef _WIN32
#include "timer_windows.h"
#endif

#include <chrono>
#include <thread>

namespace {

bool virtual_time = false;
clock_time virtual_now = 0;
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

}  // namespace

void clock_use_virtual_time()
{
    virtual_time = true;
    virtual_now = 0;
}

bool clock_is_virtual() { return virtual_time; }

clock_time clock_now()
{
    if (virtual_time)
        return virtual_now;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - program_start)
        .count();
}

void clock_sleep_until(clock_time t)
{
    if (virtual_time) {
        // A deadline already past changes nothing, so waiting cannot turn time back: at 50, a wait
        // until 30 leaves 50.
        if (t > virtual_now)
            virtual_now = t;
        return;
    }
#ifdef _WIN32
    // The standard library's sleeps there go by whole ticks of the system timer.
    sleep_on_timer(program_start + std::chrono::nanoseconds(t));
#else
    std::this_thread::sleep_until(program_start + std::chrono::nanoseconds(t));
#endif
}
