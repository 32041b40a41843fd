// What the browser page's clock (clock_web.cpp) has beyond clock.h.
// Internal to the platform layer.
#pragma once

// A held clock stands still and the waits yield until it runs again: the show waits so at its
// first frame for the viewer's first gesture. (A pause, clock.h, is the machine's.)
void clock_web_hold(bool held);
bool clock_web_is_held();

// Milliseconds the page spent outside the waits since it started: the show's work and what it
// hands to the page.
double clock_web_busy_ms();
// The longest stretch of it between two waits, since the first wait.
double clock_web_longest_busy_ms();
