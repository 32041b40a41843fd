// The clock of the browser page (clock.h). The show's time moves on only in its waits, as in
// virtual time, and each wait ends when the page's monotonic clock reaches the moment waited
// for: so the show's own work and the page's drawing take none of the show's time, and the
// show runs behind the page's clock by at most clock_web_most_lag (clock_web.h). The waits
// yield to the browser (through Asyncify), so that it can draw, play and take input meanwhile.
// While the music is heard, the page's clock keeps to the audio output's.
// The clock is held while the show waits for the viewer's first gesture or for its music to be
// heard. A pause freezes the show's time as on the desktop.
#include "clock.h"
#include "clock_web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double held_poll_ms = 20;  // how often a held wait looks whether the clock runs again

bool virtual_time = false;
clock_time virtual_now = 0;  // the wall clock in virtual time

struct page_clock {
    double start_ms = -1;        // the page's clock at the show's time 0: when it is first used
    unsigned held_for = 0;       // the reasons it is held for (clock_web_hold_reason)
    double held_since_ms = -1;   // held from then on, -1: not held
    double held_total_ms = 0;
    clock_time show = 0;         // the show's time on the running clock, where the last wait ended
    clock_time offset = 0;       // the show's time is `show` less this...
    clock_time frozen_at = -1;   // ...or this while paused (-1: not paused)
    clock_time lost = 0;         // the running clock's time the show skipped, in all
    double yielded_ms = 0;       // time spent in waits, the clock running or not
    double woke_ms = -1;         // when the last wait ended
    double longest_busy_ms = 0;  // the longest stretch from the end of a wait to the next
    double behind_ms = 0;        // how far the followed clock is behind the page's
    double followed_ms = 0;      // the followed clock, last read: it never goes back
};

double (*follow_source)() = nullptr;

page_clock page;

// The page's clock in milliseconds since the show's time began.
double page_ms()
{
    const double now = emscripten_get_now();
    if (page.start_ms < 0)
        page.start_ms = now;
    return now - page.start_ms;
}

// The page's clock as the audio output's has it: behind by what the output says.
double followed_ms()
{
    const double now = page_ms();
    if (follow_source)
        page.behind_ms = follow_source();
    if (now - page.behind_ms > page.followed_ms)
        page.followed_ms = now - page.behind_ms;
    return page.followed_ms;
}

clock_time to_clock(double ms) { return static_cast<clock_time>(ms * 1e6); }

// The page's clock less the time it was held.
clock_time running_now()
{
    const double now = page.held_since_ms >= 0 ? page.held_since_ms : followed_ms();
    return to_clock(now - page.held_total_ms);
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

// The show's time moves on to `running`, once the running clock has reached it: at once when
// the show is behind. Behind by more than the most lag, it skips what is more.
void wait_until_running(clock_time running)
{
    if (running <= page.show)
        return;
    yield_until_running(running);
    const clock_time least = running_now() - clock_web_most_lag;
    if (least > running) {
        // Said on the page's console: the browser gave the show no time for that long.
        std::fprintf(stderr, "The page fell %.0f ms behind its clock: the show skips %.0f ms.\n",
                     static_cast<double>(running_now() - page.show) / 1e6, static_cast<double>(least - running) / 1e6);
        page.lost += least - running;
        running = least;
    }
    page.show = running;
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
    page.show = running_now();
    page.offset = page.show - now;
}

void clock_begin_show() {}

clock_time clock_wall_now() { return virtual_time ? virtual_now : to_clock(page_ms()); }

clock_time clock_now()
{
    if (page.frozen_at >= 0)
        return page.frozen_at;
    return (virtual_time ? virtual_now : page.show) - page.offset;
}

void clock_sleep_until(clock_time t)
{
    // While paused, the moment it would have come at.
    const clock_time running = t + page.offset;
    if (virtual_time) {
        if (running > virtual_now)
            virtual_now = running;
        return;
    }
    wait_until_running(running);
}

void clock_set_paused(bool paused)
{
    if (paused == (page.frozen_at >= 0))
        return;
    if (paused) {
        page.frozen_at = clock_now();
        return;
    }
    // The show goes on from where it stood, and no longer behind: the pause took up the lag.
    const clock_time running = virtual_time ? virtual_now : running_now();
    if (!virtual_time)
        page.show = running;
    page.offset = running - page.frozen_at;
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

// A hold takes effect from the show's time: the running clock goes on from there, and the
// show is no longer behind.
void clock_web_hold(clock_web_hold_reason reason)
{
    if (page.held_for == 0) {
        const double show_ms = static_cast<double>(page.show) / 1e6 + page.held_total_ms;
        page.held_since_ms = std::min(show_ms, followed_ms());
    }
    page.held_for |= reason;
}

void clock_web_release(clock_web_hold_reason reason, double ago_ms)
{
    if ((page.held_for & reason) == 0)
        return;
    page.held_for &= ~static_cast<unsigned>(reason);
    if (page.held_for != 0)
        return;
    const double ended = followed_ms() - (ago_ms > 0 ? ago_ms : 0);
    page.held_total_ms += ended > page.held_since_ms ? ended - page.held_since_ms : 0;
    page.held_since_ms = -1;
}

bool clock_web_is_held() { return page.held_for != 0; }

void clock_web_follow(double (*behind_ms)()) { follow_source = behind_ms; }

clock_time clock_web_page_now()
{
    if (virtual_time || page.frozen_at >= 0)
        return clock_now();
    return running_now() - page.offset;
}

clock_time clock_web_lag()
{
    if (virtual_time)
        return 0;
    const clock_time lag = running_now() - page.show;
    return lag > 0 ? lag : 0;
}

double clock_web_lost_ms() { return static_cast<double>(page.lost) / 1e6; }

double clock_web_busy_ms() { return page_ms() - page.yielded_ms; }

double clock_web_longest_busy_ms() { return page.longest_busy_ms; }

// The page stalls its own way: a hidden tab pauses the show (page.js).
clock_time clock_take_stalled() { return 0; }

// The page holds its clock its own way (clock_web_hold), inside its waits.
void clock_hold(clock_time) {}
void clock_release(clock_time) {}
bool clock_is_held() { return false; }
void clock_wait_released(clock_time) {}
clock_time clock_take_held() { return 0; }
