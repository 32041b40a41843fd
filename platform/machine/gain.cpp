// The loudness of what is heard: a gain that moves to a new target over a few milliseconds.

#include "gain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void set_gain_target(gain_ramp& ramp, float target)
{
    if (target == ramp.target)
        return;
    ramp.target = target;
    ramp.step = (target - ramp.current) / gain_ramp_frames;
}

void apply_gain(gain_ramp& ramp, int16_t* frames, int count)
{
    if (ramp.current == ramp.target) {
        if (ramp.current == 1)
            return;
        if (ramp.current == 0) {
            // A frame is two 16-bit samples, hence 4 bytes.
            std::memset(frames, 0, static_cast<size_t>(count) * 4);
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (ramp.current != ramp.target) {
            // Summed steps may miss the target by a rounding error; landing on it exactly lets the
            // equality tests above end the ramp.
            ramp.current += ramp.step;
            // The last step lands exactly on the target, from either side.
            if ((ramp.step > 0 && ramp.current >= ramp.target) || (ramp.step < 0 && ramp.current <= ramp.target) ||
                ramp.step == 0)
                ramp.current = ramp.target;
        }
        for (int c = 0; c < 2; ++c) {
            int16_t& sample = frames[i * 2 + c];
            sample = static_cast<int16_t>(std::lround(sample * ramp.current));
        }
    }
}

float volume_gain(float percent)
{
    const float v = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    return v * v * v;
}
