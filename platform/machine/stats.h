// Figures of a real-time run, written to standard error at the end when DEMO_STATS is set:
// when the first picture appeared, what presenting costs, how much of a core the show's own
// work and the whole process used, and the peak memory. Internal to the platform layer.
#pragma once

#include "clock.h"

void stats_woke(clock_time t);                  // a wait for the clock ended
void stats_waits(clock_time t);                 // the show waits again
void stats_presented(clock_time start, clock_time end);
void stats_refreshes(long came, long missed);   // display refreshes, and those that showed no picture of their own
void stats_report();
