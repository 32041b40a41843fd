// Deterministic synthesis helpers for the music generator. Everything here uses plain IEEE
// double arithmetic (no library transcendental functions), so the generated module comes out
// byte for byte the same on every machine and with every optimisation level.
#pragma once

#include <cstdint>
#include <vector>

using signal = std::vector<double>;

// sin(2 pi turns).
double sine_turns(double turns);
double exp2_of(double x);
double exp_of(double x);
double log2_of(double x);
// A tanh-shaped soft clipper.
double soft_clip(double x);

// exp(-t / time): the usual exponential decay.
double decay(double t, double time);

// White noise in -1..1 from a 32-bit xorshift generator.
struct noise_state {
    uint32_t state = 0x9E3779B9u;
};
double next_noise(noise_state& noise);

// A two-pole state-variable filter; cutoff in Hz, resonance damping 0.1 (sharp) .. 1.4 (soft).
struct svf_state {
    double low = 0;
    double band = 0;
};
struct svf_out {
    double low, band, high;
};
svf_out run_svf(svf_state& state, double input, double cutoff, double damping, double rate);

// One sinusoid of an additive sound. Its frequency is a whole number of cycles per loop, so
// the loop repeats seamlessly. Its level glides from `start` to `end` during the part of the
// sound before the loop and stays at `end` inside the loop.
struct partial {
    uint32_t cycles_per_loop;
    double start;
    double end;
    double phase;   // in turns
};

// Renders lead_frames of gliding partials followed by loop_frames of steady ones.
// loop_frames must be a power of two; glide_time (in frames) shapes the exponential glide.
signal render_partials(const std::vector<partial>& partials, int lead_frames, int loop_frames,
                       double glide_time);

// Level of harmonic n of a band-limited wave (saw: 1/n; pulse of a duty).
double saw_harmonic(int n);
double pulse_harmonic(int n, double duty);
// Gain of a gentle low-pass of the given order at frequency f.
double low_pass_gain(double f, double cutoff, int order);

// Scales the signal so its largest magnitude is `peak` (0..1 of full scale) and rounds to 16 bits.
std::vector<int16_t> quantise(const signal& sound, double peak);

// Fades the last `frames` of a one-shot sound to silence, so the voice ends without a step.
void fade_tail(signal& sound, int frames);

// Relative note and finetune that make every written note sound at its equal-tempered pitch
// (A-4 = 440 Hz) for a sample stored at `rate` whose tone is `frequency` Hz at that rate.
struct sample_tuning {
    int8_t relative_note;
    int8_t finetune;
};
sample_tuning tune_sample(double rate, double frequency);
// Tuning that plays the sample at its own rate on the given note (drums and effects).
sample_tuning tune_to_note(double rate, int note);
