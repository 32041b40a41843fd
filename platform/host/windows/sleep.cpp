// The waits' sleep on Windows.

#include "platform/host/sleep.h"

#include <windows.h>

#include <timeapi.h>

#include <cstdint>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// Windows 10 1803 and later have high-resolution timers; before them a timer keeps to the
// system's tick, which timeBeginPeriod narrows to 1 ms.
HANDLE make_timer()
{
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (timer)
        return timer;
    timeBeginPeriod(1);
    return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

}  // namespace

void sleep_until_deadline(std::chrono::steady_clock::time_point deadline)
{
    thread_local HANDLE timer = make_timer();
    // A timer may fire a little early; the loop waits again for what is left.
    for (int64_t left; (left = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   deadline - std::chrono::steady_clock::now()).count()) > 0;) {
        LARGE_INTEGER due;
        due.QuadPart = -((left + 99) / 100);  // relative, in units of 100 ns
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            WaitForSingleObject(timer, INFINITE);
        else
            Sleep(static_cast<DWORD>(left / 1000000 + 1));
    }
}
