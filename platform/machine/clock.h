// The one clock every wait and time-dependent read of the show goes through: the machine's
// steady clock, or a virtual counter that only waits advance (tests and capture). The show's
// time stands still while the machine is paused or the process stalls; the wall clock runs on.
#pragma once

#include <cstdint>

// Nanoseconds of the show since the program started (clock_begin_show).
using clock_time = int64_t;

void clock_use_virtual_time();
bool clock_is_virtual();
// From virtual time to real time: the show's time goes on from where the counter stands.
void clock_use_real_time();
// The show's time; safe from any thread.
clock_time clock_now();
// Real time: the show's time is 0 from now, the process's start-up before it (reading its
// settings, reaching the display, a loaded machine's wait for a core) taking none of it, as
// in virtual time. Not while held or paused. The page's clock begins with the page itself.
void clock_begin_show();

// Real time: sleeps until t (no busy-waiting). Virtual time: moves the counter on to t.
void clock_sleep_until(clock_time t);

// While paused the show's time stands still; on resuming it goes on from where it stood.
void clock_set_paused(bool paused);
// A stall of the process in real time (stopped, suspended, in a debugger: more than 100 ms
// between two readings of the clock) is taken out of the show's time as a pause would be.
// The wall time taken out since the last call.
clock_time clock_take_stalled();
// A hold: the show's time stands still from clock_hold until the end clock_release sets,
// `after` of wall time from then (a call from another thread: the audio device's, at the
// music's first frame), or by itself once it has lasted `most` of wall time; it then goes on
// from where it stood. The waits sleep through it; clock_wait_released sleeps until it ends or
// `wall` has passed. A pause may come and go meanwhile. Real time only. The wall time held
// since the last clock_take_held.
void clock_hold(clock_time most);
void clock_release(clock_time after);
bool clock_is_held();
void clock_wait_released(clock_time wall);
clock_time clock_take_held();
// A stand, from any thread: the show's time stands still for `wall` of wall time from now, as
// in a hold (a hold that runs lasts that much longer), for an audio device that fell behind.
// Not counted as held. Real time only; not while paused.
void clock_stand(clock_time wall);
// The wall clock, which runs on while paused, and a sleep by it.
clock_time clock_wall_now();
void clock_sleep_wall(clock_time duration);
