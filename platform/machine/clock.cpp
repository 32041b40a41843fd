#include "clock.h"

#include "platform/host/sleep.h"

#include <atomic>
#include <chrono>

namespace {

bool virtual_time = false;
clock_time virtual_now = 0;  // the wall clock in virtual time; only the show's thread runs then
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

// The show's time is the wall clock less `offset`, or `frozen_at` while paused (-1: running).
// Read by the audio side too, so both are atomics; `offset` is stored before `frozen_at`
// is cleared, so a reader that sees the pause over sees the new offset.
std::atomic<clock_time> offset{0};
std::atomic<clock_time> frozen_at{-1};

clock_time steady_now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - program_start)
        .count();
}

}  // namespace

void clock_use_virtual_time()
{
    virtual_time = true;
    virtual_now = 0;
    offset.store(0);
    frozen_at.store(-1);
}

bool clock_is_virtual() { return virtual_time; }

void clock_use_real_time()
{
    const clock_time now = clock_now();
    virtual_time = false;
    offset.store(steady_now() - now, std::memory_order_release);
}

clock_time clock_wall_now() { return virtual_time ? virtual_now : steady_now(); }

clock_time clock_now()
{
    const clock_time frozen = frozen_at.load(std::memory_order_acquire);
    if (frozen >= 0)
        return frozen;
    return clock_wall_now() - offset.load(std::memory_order_acquire);
}

void clock_sleep_until(clock_time t)
{
    const clock_time wall = t + offset.load(std::memory_order_acquire);
    if (virtual_time) {
        if (wall > virtual_now)
            virtual_now = wall;
        return;
    }
    sleep_until_deadline(program_start + std::chrono::nanoseconds(wall));
}

void clock_set_paused(bool paused)
{
    const bool is_paused = frozen_at.load() >= 0;
    if (paused == is_paused)
        return;
    if (paused) {
        frozen_at.store(clock_now(), std::memory_order_release);
        return;
    }
    offset.store(clock_wall_now() - frozen_at.load(), std::memory_order_release);
    frozen_at.store(-1, std::memory_order_release);
}

void clock_sleep_wall(clock_time duration)
{
    if (virtual_time) {
        virtual_now += duration;
        return;
    }
    sleep_until_deadline(std::chrono::steady_clock::now() + std::chrono::nanoseconds(duration));
}
