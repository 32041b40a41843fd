// The one clock every wait and time-dependent read of the show goes through.

#include "clock.h"

#include "platform/host/sleep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

bool virtual_time = false;
clock_time virtual_now = 0;  // the wall clock in virtual time; only the show's thread runs then
const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

// The show's time is the wall clock less `offset`, or `frozen_at` while paused (-1: running).
// Read by the audio side too, so both are atomics; `offset` is stored before `frozen_at`
// is cleared, so a reader that sees the pause over sees the new offset.
std::atomic<clock_time> offset{0};
std::atomic<clock_time> frozen_at{-1};

// A running show reads the clock every few milliseconds (every retrace, every wait of the
// silent output). More than this between two readings means the process did not run at all:
// stopped (Ctrl+Z, SIGSTOP), suspended, held by a debugger. That stall is a pause: its wall
// time is taken out of the show's time, so the picture and the music go on from where they
// stood, whatever the output.
constexpr clock_time stall_gap = 100000000;
// Taken around each reading in real time, so that a stall is taken out exactly once and no
// reader sees the time from before it with the offset from after it, or the other way round.
std::mutex reading_lock;
clock_time last_reading = -1;         // under reading_lock; -1: none yet
std::atomic<clock_time> stalled{0};   // wall time taken out since clock_take_stalled

clock_time steady_now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - program_start)
        .count();
}

// The hold: the show's time while held (-1: not held), the wall time it began at and the wall
// time it ends at (moved earlier by clock_release). Taken by the show's thread, released by
// the audio device's.
std::atomic<clock_time> held_at{-1};
std::atomic<clock_time> held_since{0};
std::atomic<clock_time> held_until{0};
std::atomic<clock_time> held_total{0};  // wall time held since clock_take_held
std::mutex hold_lock;
std::condition_variable hold_moved;
clock_time stood = 0;        // under hold_lock: the wall time of the hold that stands (clock_stand)
bool only_standing = false;  // under hold_lock: the hold is stands alone, no clock_hold

// The show's time goes on from where it was held, from the wall time the hold ends at, which
// counts as a reading (the hold is no stall). Under hold_lock.
void end_hold_locked()
{
    const clock_time at = held_at.load(std::memory_order_acquire);
    if (at < 0)
        return;
    const clock_time until = held_until.load();
    {
        std::lock_guard<std::mutex> reading(reading_lock);
        last_reading = until;
        offset.store(until - at, std::memory_order_release);
    }
    held_total.fetch_add(std::max<clock_time>(until - held_since.load() - stood, 0), std::memory_order_relaxed);
    stood = 0;
    only_standing = false;
    held_at.store(-1, std::memory_order_release);
}

void end_hold()
{
    std::lock_guard<std::mutex> lock(hold_lock);
    end_hold_locked();
}

// The show's time while held, or -1; a hold whose end has come ends here.
clock_time held_time()
{
    const clock_time at = held_at.load(std::memory_order_acquire);
    if (at < 0)
        return -1;
    if (steady_now() < held_until.load())
        return at;
    end_hold();
    return -1;
}

// The show's time in real time, a stall since the last reading taken out.
clock_time read_real_time()
{
    std::lock_guard<std::mutex> lock(reading_lock);
    const clock_time wall = steady_now();
    const clock_time gap = wall - last_reading;
    if (last_reading >= 0 && gap > stall_gap) {
        offset.fetch_add(gap, std::memory_order_acq_rel);
        stalled.fetch_add(gap, std::memory_order_relaxed);
    }
    if (gap > 0)
        last_reading = wall;
    return wall - offset.load(std::memory_order_acquire);
}

// The wall clock as read now counts as a reading: what came before is no stall.
void take_reading(clock_time wall)
{
    std::lock_guard<std::mutex> lock(reading_lock);
    last_reading = wall;
}

}  // namespace

void clock_use_virtual_time()
{
    virtual_time = true;
    virtual_now = 0;
    offset.store(0);
    frozen_at.store(-1);
    held_at.store(-1);
}

bool clock_is_virtual() { return virtual_time; }

void clock_use_real_time()
{
    const clock_time now = clock_now();
    const clock_time wall = steady_now();
    take_reading(wall);
    virtual_time = false;
    offset.store(wall - now, std::memory_order_release);
}

void clock_begin_show()
{
    if (virtual_time || held_at.load() >= 0 || frozen_at.load() >= 0)
        return;
    std::lock_guard<std::mutex> lock(reading_lock);
    last_reading = steady_now();
    offset.store(last_reading, std::memory_order_release);
}

clock_time clock_wall_now() { return virtual_time ? virtual_now : steady_now(); }

clock_time clock_now()
{
    const clock_time frozen = frozen_at.load(std::memory_order_acquire);
    if (frozen >= 0)
        return frozen;
    if (!virtual_time) {
        const clock_time held = held_time();
        return held >= 0 ? held : read_real_time();
    }
    return virtual_now - offset.load(std::memory_order_acquire);
}

void clock_sleep_until(clock_time t)
{
    if (virtual_time) {
        const clock_time wall = t + offset.load(std::memory_order_acquire);
        if (wall > virtual_now)
            virtual_now = wall;
        return;
    }
    // A stall taken out meanwhile moves t later on the wall clock: sleep on to it. A hold
    // moves it by as long as it lasts, not known before it ends.
    do {
        if (clock_is_held())
            clock_wait_released(held_until.load() - steady_now());
        else
            sleep_until_deadline(program_start + std::chrono::nanoseconds(t + offset.load(std::memory_order_acquire)));
    } while (frozen_at.load(std::memory_order_acquire) < 0 && clock_now() < t);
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
    const clock_time wall = clock_wall_now();
    if (!virtual_time)
        take_reading(wall);
    offset.store(wall - frozen_at.load(), std::memory_order_release);
    frozen_at.store(-1, std::memory_order_release);
}

clock_time clock_take_stalled() { return stalled.exchange(0, std::memory_order_relaxed); }

void clock_sleep_wall(clock_time duration)
{
    if (virtual_time) {
        virtual_now += duration;
        return;
    }
    sleep_until_deadline(std::chrono::steady_clock::now() + std::chrono::nanoseconds(duration));
}

void clock_hold(clock_time most)
{
    if (virtual_time)
        return;
    std::lock_guard<std::mutex> lock(hold_lock);
    if (held_at.load() >= 0) {
        // A stand that runs becomes this hold, released as a hold is.
        if (std::exchange(only_standing, false))
            held_until.store(std::max(held_until.load(), steady_now() + most));
        return;
    }
    const clock_time at = clock_now();
    held_since.store(steady_now());
    held_until.store(held_since.load() + most);
    held_at.store(at, std::memory_order_release);
}

void clock_stand(clock_time wall)
{
    if (virtual_time || wall <= 0 || frozen_at.load() >= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(hold_lock);
        const clock_time now = steady_now();
        if (held_at.load() >= 0 && now >= held_until.load())
            end_hold_locked();
        if (held_at.load() >= 0) {
            held_until.store(held_until.load() + wall);
        } else {
            const clock_time at = read_real_time();
            held_since.store(now);
            held_until.store(now + wall);
            only_standing = true;
            held_at.store(at, std::memory_order_release);
        }
        stood += wall;
    }
    hold_moved.notify_all();
}

void clock_release(clock_time after)
{
    {
        std::lock_guard<std::mutex> lock(hold_lock);
        held_until.store(std::min(held_until.load(), steady_now() + std::max<clock_time>(after, 0)));
    }
    hold_moved.notify_all();
}

bool clock_is_held() { return held_time() >= 0; }

void clock_wait_released(clock_time wall)
{
    const clock_time deadline = steady_now() + wall;
    std::unique_lock<std::mutex> lock(hold_lock);
    for (;;) {
        const clock_time until = held_until.load();
        const clock_time now = steady_now();
        if (held_at.load() < 0 || now >= deadline || now >= until)
            break;
        hold_moved.wait_for(lock, std::chrono::nanoseconds(std::min(deadline, until) - now),
                            [until] { return held_until.load() != until; });
    }
    lock.unlock();
    held_time();  // ends the hold whose end has come
}

clock_time clock_take_held() { return held_total.exchange(0, std::memory_order_relaxed); }
