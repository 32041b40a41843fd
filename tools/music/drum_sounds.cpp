// The synthesised drums and cymbals: kick, impact, snare, hats and the crash.

#include "sounds.h"

namespace {

// Six detuned square waves, the metallic core of the hats and the crash.
double metal(double t, double pitch)
{
    // The ratios are not whole multiples, so the waves do not fuse into one clear note. At pitch
    // 1.7 the lowest runs at about 349 Hz.
    static const double ratios[6] = {1.0, 1.4827, 1.8003, 2.5460, 2.6303, 3.8967};
    double sum = 0.0;
    for (double r : ratios)
        sum += sine_turns(t * 205.3 * pitch * r) >= 0.0 ? 1.0 : -1.0;
    // Each wave is either 1 or -1, so dividing by their number keeps the result within -1..1.
    return sum / 6.0;
}

// A short fade-in that keeps a one-shot from starting with a step.
double attack(double t, double time) { return t < time ? t / time : 1.0; }

sound make_hat(double length, double decay_time, uint32_t seed)
{
    sound out;
    // Twice the rate of the other sounds here, which leaves room for content above 11025 Hz.
    out.rate = 44100;
    const int frames = static_cast<int>(length * out.rate);
    noise_state noise{seed};
    // The filters run in series and carry their state from frame to frame, so each needs its own,
    // declared outside the loop.
    svf_state first, second;
    out.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / out.rate;
        const double raw = 0.55 * metal(t, 1.7) + 0.45 * next_noise(noise);
        const double high = run_svf(first, raw, 7200, 0.9, out.rate).high;
        const svf_out shaped = run_svf(second, high, 9500, 0.7, out.rate);
        out.data[i] = (0.7 * shaped.high + 0.5 * shaped.band) * decay(t, decay_time) * attack(t, 0.0007);
    }
    fade_tail(out.data, frames / 8);
    return out;
}

}  // namespace

sound make_kick()
{
    sound out;
    out.rate = 22050;
    const int frames = static_cast<int>(0.45 * out.rate);
    noise_state noise{0x1234567u};
    svf_state click_filter;
    double phase = 0.0;
    out.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / out.rate;
        // The pitch drops fast from a knock to a low boom, which gives the punch.
        const double pitch = 47.0 + 125.0 * decay(t, 0.038) + 380.0 * decay(t, 0.004);
        // The phase is summed frame by frame because the pitch changes; t * pitch would bend the
        // wave wrongly as the pitch falls towards 47 Hz.
        phase += pitch / out.rate;
        const double body = sine_turns(phase) * (0.8 * decay(t, 0.12) + 0.2 * decay(t, 0.22));
        const double click = run_svf(click_filter, next_noise(noise), 3200, 1.0, out.rate).low *
                             decay(t, 0.0025);
        // The attack comes after the clipping and is zero at t = 0, so the first sample is exactly
        // zero however hard the drive.
        out.data[i] = soft_clip(2.2 * (body + 0.35 * click)) * attack(t, 0.0004);
    }
    fade_tail(out.data, frames / 4);
    return out;
}

// The impact under a white flash: a deep boom that falls from a thud to a low hum over about
// a second, with a burst of dark noise for its blow and a rumble that dies away behind it.
sound make_impact()
{
    sound out;
    out.rate = 22050;
    const int frames = static_cast<int>(1.3 * out.rate);
    noise_state noise{0x1A9AC7u};
    svf_state blow_filter, rumble_filter;
    double phase = 0.0;
    out.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / out.rate;
        const double pitch = 44.0 + 70.0 * decay(t, 0.09) + 260.0 * decay(t, 0.006);
        phase += pitch / out.rate;
        const double boom = sine_turns(phase) * (0.6 * decay(t, 0.28) + 0.4 * decay(t, 0.6));
        const double n = next_noise(noise);
        const double blow = run_svf(blow_filter, n, 1400, 0.9, out.rate).low * decay(t, 0.05);
        const double rumble = run_svf(rumble_filter, n, 260, 0.7, out.rate).low * decay(t, 0.35);
        out.data[i] = soft_clip(2.0 * (boom + 0.5 * blow + 0.9 * rumble)) * attack(t, 0.0006);
    }
    fade_tail(out.data, frames / 3);
    return out;
}

sound make_snare()
{
    sound out;
    out.rate = 22050;
    const int frames = static_cast<int>(0.34 * out.rate);
    noise_state noise{0xCAFEF00Du};
    svf_state hiss;
    double body_phase = 0.0;
    double ring_phase = 0.0;
    out.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / out.rate;
        // The body slides down towards 178 Hz while the ring stays at 331 Hz, so each keeps its
        // own phase.
        body_phase += (178.0 + 70.0 * decay(t, 0.015)) / out.rate;
        ring_phase += 331.0 / out.rate;
        const double body = 0.8 * sine_turns(body_phase) * decay(t, 0.05) +
                            0.35 * sine_turns(ring_phase) * decay(t, 0.03);
        const svf_out n = run_svf(hiss, next_noise(noise), 2400, 0.8, out.rate);
        const double rattle = (n.high + 0.6 * n.band) * (0.85 * decay(t, 0.075) + 0.15 * decay(t, 0.2));
        out.data[i] = soft_clip(1.6 * (body + 0.95 * rattle)) * attack(t, 0.0005);
    }
    // 900 frames are about 41 ms at this rate.
    fade_tail(out.data, 900);
    return out;
}

// Both hats share one recipe; the open one is longer, decays more slowly and has its own noise
// seed.
sound make_closed_hat() { return make_hat(0.09, 0.018, 0x51EDu); }
sound make_open_hat() { return make_hat(0.42, 0.13, 0x0BEEFu); }

sound make_crash()
{
    sound out;
    out.rate = 22050;
    const int frames = static_cast<int>(1.15 * out.rate);
    noise_state noise{0xC4A5u};
    svf_state first, second;
    out.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / out.rate;
        const double raw = 0.45 * metal(t, 2.9) + 0.55 * next_noise(noise);
        const double high = run_svf(first, raw, 3600, 1.0, out.rate).high;
        const svf_out shaped = run_svf(second, high, 6500, 0.8, out.rate);
        // The quick decay carries the strike, the slow one the wash that follows.
        const double level = 0.6 * decay(t, 0.12) + 0.4 * decay(t, 0.5);
        out.data[i] = (shaped.high + 0.8 * shaped.band) * level * attack(t, 0.002);
    }
    fade_tail(out.data, frames / 4);
    return out;
}

sound make_sweep()
{
    // Noise made of steady partials, so it loops seamlessly; its pitch is rough, A-5 nominally,
    // and rising written notes raise the whole band.
    sound out;
    out.rate = 22050;
    out.frequency = 880.0;
    const int loop = 8192;
    // About 2.69 Hz. A partial at a whole multiple of this completes whole cycles in the loop, so
    // its end meets its start.
    const double spacing = out.rate / loop;
    noise_state noise{0x5EEDu};
    std::vector<partial> partials;
    // Starts at bin 185, just under 500 Hz, and ends with bin 2600, just under 7000 Hz.
    for (uint32_t bin = static_cast<uint32_t>(500 / spacing); bin * spacing < 7000; ++bin) {
        const double f = bin * spacing;
        // A low-pass gain times the complement of a lower one leaves a band between roughly 900
        // and 2600 Hz; the division holds down the sum of some 2400 partials.
        const double level = low_pass_gain(f, 2600, 2) * (1.0 - low_pass_gain(f, 900, 2)) / 10.0;
        partials.push_back(partial{bin, level, level, 0.5 * (next_noise(noise) + 1.0)});
    }
    out.data = render_partials(partials, 0, loop, 1.0);
    // The whole buffer is the loop, so there is no attack or tail fade: either would be heard as a
    // dip on every pass.
    out.loop_start = 0;
    out.loop_length = loop;
    return out;
}
