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
// Mixed frames handed to the output so far (silence not counted).
uint64_t stream_consumed();
void stream_consume(int16_t* out, int frames);
void stream_publish_heard(uint64_t latency);
// The device plays the next frame handed to it at the show's time where its last wait ended
// (the music's start, held until then).
void stream_anchor_heard();

// A device with an audio clock of its own (the browser page's, which plays on the show's one
// thread) says which frame handed to it is heard now, asked whenever the show reads the music
// clock; without one, the device's callback publishes the clock as heard (above).
void stream_use_heard_clock(uint64_t (*heard)());

// The device: opened (SDL's audio subsystem with it), false when there is none. Then played,
// stopped (after a fade to silence) and closed. Played, SDL's device plays silence until
// device_begin (at the show's next wait) and holds the show's clock until the music's first
// frame is handed over; device_begin is false where there is nothing to begin so (the page
// plays at once).
bool device_open();
void device_play();
bool device_begin();
void device_stop();
void device_close();
// A new stream: what is heard starts at the gain the volume, mute and pause ask for.
void device_reset_gain();
void device_set_paused(bool paused);
