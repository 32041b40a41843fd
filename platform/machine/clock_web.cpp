// The clock of the browser page (clock.h): the page's monotonic clock, held while the
// show waits for the viewer's first gesture, and waits that yield to the browser (through
// Asyncify), so that it can draw, play and take input meanwhile. A pause freezes the show's
// time as on the desktop.
#include "clock.h"
#include "clock_web.h"

#include <emscripten.h>

namespace {

constexpr double held_poll_ms = 20;  // how often a held wait looks whether the clock runs again

bool virtual_time = false;
clock_time virtual_now = 0;  // the wall clock in virtual time

struct page_clock {
    double start_ms = emscripten_get_now();
    double held_since_ms = -1;   // held for the first gesture from then on, -1: not held
    double held_total_ms = 0;
    clock_time offset = 0;       // the show's time is the running clock less this...
    clock_time frozen_at = -1;   // ...or this while paused (-1: not paused)
    double yielded_ms = 0;       // time spent in waits, the clock running or not
    double woke_ms = -1;         // when the last wait ended
    double longest_busy_ms = 0;  // the longest stretch from the end of a wait to the next
};

page_clock page;

clock_time to_clock(double ms) { return static_cast<clock_time>(ms * 1e6); }

// The page's clock less the time it was held for the first gesture.
clock_time running_now()
{
    if (virtual_time)
        return virtual_now;
    const double now = page.held_since_ms >= 0 ? page.held_since_ms : emscripten_get_now();
    return to_clock(now - page.start_ms - page.held_total_ms);
}

void yield_for(double ms)
{
    const double before = emscripten_get_now();
    if (page.woke_ms >= 0 && before - page.woke_ms > page.longest_busy_ms)
        page.longest_busy_ms = before - page.woke_ms;
    emscripten_sleep(static_cast<unsigned>(ms));
    page.woke_ms = emscripten_get_now();
    page.yielded_ms += page.woke_ms - before;
}

// Browser timers come late by a millisecond or more: a wait sleeps the whole milliseconds left
// and looks again, so no deadline is missed by more than the timer is.
void yield_until_running(clock_time running)
{
    for (;;) {
        if (clock_web_is_held()) {
            yield_for(held_poll_ms);
            continue;
        }
        const double left_ms = static_cast<double>(running - running_now()) / 1e6;
        if (left_ms <= 0)
            return;
        yield_for(left_ms < 1 ? 0 : left_ms);
    }
}

}  // namespace

void clock_use_virtual_time()
{
    virtual_time = true;
    virtual_now = 0;
    page.offset = 0;
    page.frozen_at = -1;
}

bool clock_is_virtual() { return virtual_time; }

void clock_use_real_time()
{
    const clock_time now = clock_now();
    virtual_time = false;
    page.offset = running_now() - now;
}

clock_time clock_wall_now() { return virtual_time ? virtual_now : to_clock(emscripten_get_now() - page.start_ms); }

clock_time clock_now() { return page.frozen_at >= 0 ? page.frozen_at : running_now() - page.offset; }

void clock_sleep_until(clock_time t)
{
    // While paused, the moment it would have come at.
    const clock_time running = t + page.offset;
    if (virtual_time) {
        if (running > virtual_now)
            virtual_now = running;
        return;
    }
    yield_until_running(running);
}

void clock_set_paused(bool paused)
{
    if (paused == (page.frozen_at >= 0))
        return;
    if (paused) {
        page.frozen_at = clock_now();
        return;
    }
    page.offset = running_now() - page.frozen_at;
    page.frozen_at = -1;
}

void clock_sleep_wall(clock_time duration)
{
    if (virtual_time) {
        virtual_now += duration;
        return;
    }
    const double end = emscripten_get_now() + static_cast<double>(duration) / 1e6;
    for (double left = end - emscripten_get_now(); left > 0; left = end - emscripten_get_now())
        yield_for(left < 1 ? 0 : left);
}

void clock_web_hold(bool held)
{
    const double now = emscripten_get_now();
    if (held && page.held_since_ms < 0) {
        page.held_since_ms = now;
    } else if (!held && page.held_since_ms >= 0) {
        page.held_total_ms += now - page.held_since_ms;
        page.held_since_ms = -1;
    }
}

bool clock_web_is_held() { return page.held_since_ms >= 0; }

double clock_web_busy_ms() { return emscripten_get_now() - page.start_ms - page.yielded_ms; }

double clock_web_longest_busy_ms() { return page.longest_busy_ms; }

// The page stalls its own way: a hidden tab pauses the show (page.js).
clock_time clock_take_stalled() { return 0; }
