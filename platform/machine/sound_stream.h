// Inside the sound side (sound.h): the stream of mixed blocks with the music clock as heard
// (sound.cpp), and SDL2's audio device that plays it (sound_device.cpp). Internal to the
// machine.
#pragma once

#include "sound.h"

#include <cstdint>

#ifdef __EMSCRIPTEN__
constexpr bool sound_has_threads = false;  // the browser page: the waits drive the silent output
#else
constexpr bool sound_has_threads = true;
#endif

// What the device's callback takes from the stream: frames handed to the output so far
// (silence included); `frames` more into `out`, silence where the mixer had nothing; and the
// clock as heard, from the frame handed `latency` frames ago.
uint64_t stream_handed();
void stream_consume(int16_t* out, int frames);
void stream_publish_heard(uint64_t latency);

// The device: opened (SDL's audio subsystem with it) for the frames a block of `heard_clock`,
// or 512 without one; false when there is none. Then played, stopped (after a fade to
// silence) and closed.
bool device_open(const sound_heard_clock* heard_clock);
void device_play();
void device_stop();
void device_close();
// A new stream: what is heard starts at the gain the volume, mute and pause ask for.
void device_reset_gain();
void device_set_paused(bool paused);
