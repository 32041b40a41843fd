// The sound side of the platform: an audio output (SDL2's audio device, a silent output paced
// by the clock), the short queue of mixed blocks ahead of it, and the music clock as heard:
// every block carries the song position and pattern row at which it was mixed, and the clock
// the show reads is that of the block being heard now.
#pragma once

#include "clock.h"

#include <cstdint>
#include <cstdio>

constexpr int sound_rate = 44100;        // frames a second, 16-bit stereo
constexpr int sound_block_frames = 4096; // the most frames one block may hold

struct sound_stamp {
    int16_t position = 0;
    uint16_t row = 0;
};

// Mixes the next block of music into `frames` (interleaved stereo), at most `max_frames`;
// returns the number of frames mixed, or 0 when nothing can be mixed at the moment. Null
// `frames`: nobody hears them; the music advances as far without being mixed.
using sound_mixer = int (*)(int16_t* frames, int max_frames, sound_stamp* stamp);

// Opens SDL2's audio device; false in virtual time or when there is none. SDL's drivers that
// play to nobody and faster than real time (`dummy`, `disk`) count as none.
bool sound_open_device();
// The device to open by its name (SDL's, as sound_list_devices prints them); null or empty:
// SDL's default. One that is not there is no device: the show plays without sound, after a
// line that names the devices there are.
void sound_choose_device(const char* name);
// Prints SDL's audio driver and the names of its devices, one a line; returns 0, or 1 when no
// audio driver could start.
int sound_list_devices(FILE* out);
// For tests of the device output on machines without a sound card: SDL's `dummy` and `disk`
// drivers then count as devices.
void sound_count_unpaced_drivers_as_devices(bool count);
// The silent output: paced by the clock in real time, or by the waits in virtual time.
void sound_open_silent();
// Consumption begins: the next frame mixed is heard next.
void sound_start(sound_mixer mixer);
// In real time the show's clock stands from the music's start to the show's next wait, as in
// virtual time, where its work takes none of it: there the music begins, and through the
// audio device the clock stands on until the device plays it (true: the device ends the hold).
bool sound_begin_at_wait();
// Consumption ends; when this returns no consumer runs. Never waits for the mixer's lock.
void sound_stop();
// Between sound_start and sound_stop.
bool sound_playing();
void sound_close();

// From virtual to real time (after the clock): the music goes on where it stands, through the
// audio device or the silent output paced by the clock.
void sound_use_real_time();

// What is heard through the audio device: the volume 0..100 (volume_gain, gain.h) and
// mute. Changes ramp over a few milliseconds and never touch the music clock.
void sound_set_volume(float percent);
float sound_volume();
void sound_set_muted(bool muted);
bool sound_muted();
// How long after the show's moment its picture is presented, on average (the window's
// latency): through the audio device the music is heard as much later, the device's own
// buffer counted in it. 0 (the default): the music is begun as soon as the device takes it.
void sound_set_picture_latency(clock_time latency);
// Paused, the output takes no music (the device ramps to silence first), so the clock as heard
// stands still; the silent output stands still with the machine's clock.
void sound_set_paused(bool paused);

// Virtual time: every frame up to `now` has been heard.
void sound_catch_up(clock_time now);

// The music clock at the song's start again (position 0, row 0, not held), as at the program's
// start, for a show run again from its beginning; the music is stopped.
void sound_reset_clock();

// While held (interrupts disabled) the show's view of the clock stays as it was.
void sound_hold_clock(bool held);
int16_t sound_clock_position();
uint16_t sound_clock_row();

// The milliseconds the audio device was found behind the show's time by, and followed, since
// the last call (negative); 0 when it was not.
int sound_take_device_apart_ms();
// Times a consumer needed frames and the mixer could give none.
uint64_t sound_starved_count();
// Frames the output has consumed since the music started.
uint64_t sound_consumed_frames();
