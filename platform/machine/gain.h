// The loudness of what is heard: a gain that moves to a new target over a few milliseconds,
// so that no change of volume, mute, pause or stop clicks. Internal to the platform layer.
#pragma once

#include <cstdint>

constexpr int gain_ramp_frames = 220;  // 5 ms at 44,100 frames a second

struct gain_ramp {
    float current = 1;
    float target = 1;
    float step = 0;  // added each frame until the target is reached
};

// A new target, reached in gain_ramp_frames frames from wherever the gain stands.
void set_gain_target(gain_ramp& ramp, float target);
// Scales `count` interleaved stereo frames in place, moving the gain towards its target. At
// a gain of 1 the samples stay exactly as they are.
void apply_gain(gain_ramp& ramp, int16_t* frames, int count);

// The gain of a volume of 0..100 on the cubic scale of desktop mixers: 100 is full scale, 50
// about -18 dB, 0 silence.
float volume_gain(float percent);
