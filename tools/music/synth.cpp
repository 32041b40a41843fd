// Deterministic synthesis helpers for the music generator.

#include "synth.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double ln2 = 0.69314718055994530942;

// sin(x) for |x| <= pi / 2 by its Taylor series; the error stays below 1e-9.
double sine_series(double x)
{
    // Each term comes from the one before, so no factorials are needed; the seven passes end at
    // the x^15 term.
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 7; ++k) {
        term = -term * x2 / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double sine_turns(double turns)
{
    // Reduces any angle to a quarter turn either side of zero, the range sine_series needs: whole
    // turns go first, then the outer quarters are mirrored. For example 0.7 becomes -0.3 and then
    // -0.2, which has the same sine.
    double y = turns - std::floor(turns);
    if (y >= 0.5)
        y -= 1.0;
    if (y > 0.25)
        y = 0.5 - y;
    else if (y < -0.25)
        y = -0.5 - y;
    return sine_series(2.0 * pi * y);
}

double exp2_of(double x)
{
    // floor, unlike truncation, keeps the fraction in 0..1 for negative x too. For -1.25, whole is
    // -2 and the series gives 2^0.75 = 1.682, which ldexp scales to 0.420.
    const double whole = std::floor(x);
    const double t = (x - whole) * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 14; ++k) {
        term = term * t / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(whole));
}

double exp_of(double x) { return exp2_of(x / ln2); }

double log2_of(double x)
{
    int exponent = 0;
    const double mantissa = std::frexp(x, &exponent);   // 0.5 <= mantissa < 1
    // ln(m) = 2 atanh((m - 1) / (m + 1)), a fast series for m near 1.
    const double z = (mantissa - 1.0) / (mantissa + 1.0);
    // x must be positive. z then lies in -1/3..0, so each power shrinks at least ninefold. For x =
    // 8, frexp gives 0.5 and exponent 4, the series adds -1, and the result is 3.
    const double z2 = z * z;
    double power = z;
    double sum = 0.0;
    for (int k = 0; k < 14; ++k) {
        sum += power / (2 * k + 1);
        power *= z2;
    }
    return exponent + 2.0 * sum / ln2;
}

double soft_clip(double x)
{
    // Beyond 20 the result rounds to 1 anyway, and the early return keeps e from overflowing into
    // infinity divided by infinity.
    if (x > 20.0)
        return 1.0;
    if (x < -20.0)
        return -1.0;
    const double e = exp_of(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

double decay(double t, double time) { return exp_of(-t / time); }

double next_noise(noise_state& noise)
{
    // The state must not be zero, since the shifts would keep it there; from any other seed it
    // never reaches zero.
    uint32_t x = noise.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.state = x;
    return static_cast<double>(x) / 2147483648.0 - 1.0;
}

svf_out run_svf(svf_state& state, double input, double cutoff, double damping, double rate)
{
    // Chamberlin's filter, run twice per sample so it stays stable up to a quarter of the rate.
    const double f = 2.0 * sine_turns(cutoff / (4.0 * rate));
    svf_out out{};
    for (int pass = 0; pass < 2; ++pass) {
        // The order matters: low moves with the old band, high uses the new low, and band then
        // uses the new high. The state must persist between samples of one sound.
        state.low += f * state.band;
        out.high = input - state.low - damping * state.band;
        state.band += f * out.high;
    }
    out.low = state.low;
    out.band = state.band;
    return out;
}

signal render_partials(const std::vector<partial>& partials, int lead_frames, int loop_frames,
                       double glide_time)
{
    if (loop_frames <= 0 || (loop_frames & (loop_frames - 1)) != 0)
        std::abort();
    // A table of one sine cycle; 32-bit phases index it, so every partial's phase returns
    // exactly to its start after loop_frames.
    constexpr int table_bits = 13;
    static std::vector<double> table;
    if (table.empty()) {
        // The extra last entry lets interpolation read table[index + 1] at the final index.
        table.resize((1 << table_bits) + 1);
        for (int i = 0; i <= (1 << table_bits); ++i)
            table[i] = sine_turns(static_cast<double>(i) / (1 << table_bits));
    }
    // Exact only because loop_frames is a power of two: for 16384 it is 262144, and 16384 such
    // steps wrap 32 bits to zero.
    const uint32_t step_unit = static_cast<uint32_t>(4294967296.0 / loop_frames);
    const int frames = lead_frames + loop_frames;
    signal out(frames, 0.0);
    // glide(t) falls from 1 at the start to exactly 0 where the loop begins.
    const double floor_level = lead_frames > 0 ? decay(lead_frames, glide_time) : 0.0;
    std::vector<double> glide(frames, 0.0);
    for (int t = 0; t < lead_frames; ++t)
        glide[t] = (decay(t, glide_time) - floor_level) / (1.0 - floor_level);
    for (const partial& p : partials) {
        const uint32_t step = p.cycles_per_loop * step_unit;
        // Subtracting the floor brings negative or multi-turn phases into 0..1 before the unsigned
        // conversion.
        uint32_t phase = static_cast<uint32_t>((p.phase - std::floor(p.phase)) * 4294967296.0);
        for (int t = 0; t < frames; ++t) {
            const uint32_t index = phase >> (32 - table_bits);
            const double frac = static_cast<double>(phase & ((1u << (32 - table_bits)) - 1)) /
                                static_cast<double>(1u << (32 - table_bits));
            const double s = table[index] + (table[index + 1] - table[index]) * frac;
            const double level = p.end + (p.start - p.end) * glide[t];
            out[t] += level * s;
            phase += step;
        }
    }
    return out;
}

double saw_harmonic(int n) { return 1.0 / n; }
// At duty 0.25 every fourth harmonic is exactly 0, which add_oscillator skips.
double pulse_harmonic(int n, double duty) { return sine_turns(0.5 * n * duty) / n; }

double low_pass_gain(double f, double cutoff, int order)
{
    double r = f / cutoff;
    double power = 1.0;
    for (int i = 0; i < 2 * order; ++i)
        power *= r;
    return 1.0 / std::sqrt(1.0 + power);
}

std::vector<int16_t> quantise(const signal& sound, double peak)
{
    double largest = 0.0;
    for (double v : sound)
        largest = std::fabs(v) > largest ? std::fabs(v) : largest;
    // A silent signal gets scale 0 instead of a division by zero.
    const double scale = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
    std::vector<int16_t> out(sound.size());
    for (size_t i = 0; i < sound.size(); ++i) {
        const double v = std::floor(sound[i] * scale + 0.5);
        out[i] = static_cast<int16_t>(v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v);
    }
    return out;
}

void fade_tail(signal& sound, int frames)
{
    const int size = static_cast<int>(sound.size());
    // Counts back from the end, so the very last frame is multiplied by 0. A sound shorter than
    // the fade starts already partly faded.
    for (int i = 0; i < frames && i < size; ++i)
        sound[size - 1 - i] *= static_cast<double>(i) / frames;
}

namespace {

sample_tuning split_tuning(double semitones)
{
    const long steps = std::lround(semitones * 128.0);
    // Rounds to the nearest semitone, leaving fine in -64..63. Negative steps are handled apart
    // because integer division truncates towards zero: -65 gives note -1 and fine 63.
    long note = steps >= 0 ? (steps + 64) / 128 : -((-steps + 63) / 128);
    long fine = steps - note * 128;
    return sample_tuning{static_cast<int8_t>(note), static_cast<int8_t>(fine)};
}

}  // namespace

// Solves for A-4, nine semitones above C-4, sounding at 440 Hz. A 440 Hz tone stored at 44100
// gives 19.784 semitones: note 20, finetune -28. The frequency must be positive, so untuned sounds
// need tune_to_note.
sample_tuning tune_sample(double rate, double frequency)
{
    // A written note plays the sample at 8363 * 2^((note - C-4 + tuning) / 12) frames a second.
    return split_tuning(12.0 * log2_of(440.0 * rate / (8363.0 * frequency)) - 9.0);
}

sample_tuning tune_to_note(double rate, int note)
{
    // Note 49 is C-4, which plays at 8363 frames a second untuned.
    return split_tuning(12.0 * log2_of(rate / 8363.0) - (note - 49));
}
