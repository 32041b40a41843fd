// What the browser page's clock (clock_web.cpp) has beyond clock.h.
// Internal to the platform layer.
#pragma once

#include "clock.h"

// A held clock stands still and the waits yield until it runs again. Two things hold it: the
// viewer's first gesture, which the show waits for at its first frame, and the music's start,
// until the page's audio output plays its first frame (or is found not to play), so that the
// music is heard from the frame the show started it at. (A pause, clock.h, is the machine's.)
enum clock_web_hold_reason : unsigned {
    hold_for_gesture = 1,
    hold_for_audio = 2,
};
void clock_web_hold(clock_web_hold_reason reason);
// The hold ends; it ended `ago_ms` milliseconds ago where what it waited for came that long ago.
void clock_web_release(clock_web_hold_reason reason, double ago_ms = 0);
bool clock_web_is_held();

// While the music is heard, the page's clock follows the audio output's: `behind_ms` says how
// far the output's clock has fallen behind the page's (a device that stalled on a busy
// machine), its jitter left out, and the show's time stands still for as long, so that it
// keeps to the music as heard; an output whose clock runs ahead takes the show along. The
// followed clock never goes back.
void clock_web_follow(double (*behind_ms)());

// How far the show's time runs behind the page's clock. The show's time moves on only in its
// waits, each to the moment it waits for, once the page's clock has come that far: the show's
// work and the page's drawing take none of it, and a wait the browser ends late leaves the
// show behind, to catch up in the waits that follow, which then end at once. So every retrace
// the show waits for comes, at most clock_web_most_lag late, and the music the show reads is
// the music heard that long ago. What a wait ends later than that is skipped.
constexpr clock_time clock_web_most_lag = 1000000000;
clock_time clock_web_lag();
// The show's time as the page's clock has it now: where the show would stand were it not
// behind (clock_now and the lag). The page's display refreshes are put on the show's time so.
clock_time clock_web_page_now();
// Milliseconds the show skipped in all, where a wait ended later than that.
double clock_web_lost_ms();

// Milliseconds the page spent outside the waits since it started: the show's work and what it
// hands to the page.
double clock_web_busy_ms();
// The longest stretch of it between two waits, since the first wait.
double clock_web_longest_busy_ms();
