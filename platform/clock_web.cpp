// The clock of the browser page (platform/clock.h): the page's monotonic clock, held while the
// show waits for the viewer's first gesture and while the tab is hidden, and waits that yield
// to the browser (through Asyncify), so that it can draw, play and take input meanwhile.
#include "clock.h"
#include "clock_web.h"

#include <emscripten.h>

namespace {

constexpr double held_poll_ms = 20;  // how often a wait looks whether the clock runs again

bool virtual_time = false;
clock_time virtual_now = 0;

struct page_clock {
    double start_ms = emscripten_get_now();
    double held_since_ms = -1;  // the clock is held from then on, -1: it runs
    double held_total_ms = 0;
    double yielded_ms = 0;      // time spent in waits, the clock running or not
    double woke_ms = -1;        // when the last wait ended
    double longest_busy_ms = 0; // the longest stretch from the end of a wait to the next
};

page_clock page;

clock_time to_clock(double ms) { return static_cast<clock_time>(ms * 1e6); }

double running_ms(double now_ms)
{
    const double end = page.held_since_ms >= 0 ? page.held_since_ms : now_ms;
    return end - page.start_ms - page.held_total_ms;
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
    return to_clock(running_ms(emscripten_get_now()));
}

void clock_sleep_until(clock_time t)
{
    if (virtual_time) {
        if (t > virtual_now)
            virtual_now = t;
        return;
    }
    // Browser timers come late by a millisecond or more: each wait sleeps the whole
    // milliseconds left and looks again, so no deadline is missed by more than the timer is.
    for (;;) {
        if (clock_web_is_held()) {
            yield_for(held_poll_ms);
            continue;
        }
        const double left_ms = static_cast<double>(t - clock_now()) / 1e6;
        if (left_ms <= 0)
            return;
        yield_for(left_ms < 1 ? 0 : left_ms);
    }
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
