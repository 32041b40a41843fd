// The pitched sounds, all made at 44,100 Hz, the mixer's own rate: its linear interpolation
// leaves images of a sample's tones below the sample's rate, and the higher that rate lies
// above the tones, the weaker they are (at 22,050 Hz they stood out near 20 kHz).
#include "sounds.h"

namespace {

// Adds the harmonics of one band-limited oscillator whose fundamental makes `cycles` cycles per
// loop. The harmonics' levels glide from a bright filter setting to a darker one.
struct oscillator {
    uint32_t cycles;
    double level;
    double phase;             // time offset of the wave, in turns of the fundamental
    double (*harmonic)(int);
};

struct tone_colour {
    double bright_cutoff;     // Hz, at the start
    double dark_cutoff;       // Hz, in the loop
    int order;
    double top;               // no harmonic above this many Hz
};

void add_oscillator(std::vector<partial>& partials, const oscillator& osc, const tone_colour& colour,
                    double spacing)
{
    for (int n = 1; n * osc.cycles * spacing < colour.top; ++n) {
        const double f = n * osc.cycles * spacing;
        const double level = osc.level * osc.harmonic(n);
        if (level == 0.0)
            continue;
        partials.push_back(partial{static_cast<uint32_t>(n) * osc.cycles,
                                   level * low_pass_gain(f, colour.bright_cutoff, colour.order),
                                   level * low_pass_gain(f, colour.dark_cutoff, colour.order),
                                   n * osc.phase});
    }
}

double saw_and_square(int n) { return n % 2 ? 1.0 / n : 0.55 / n; }
double duty_quarter(int n) { return pulse_harmonic(n, 0.25); }

double random_turn(noise_state& noise) { return 0.5 * (next_noise(noise) + 1.0); }

// A chord of detuned saws; the tones are cycles per loop of root-below, root, third and fifth.
std::vector<partial> chord_partials(bool minor, const tone_colour& colour, double spacing,
                                    uint32_t seed, int spread)
{
    const uint32_t root = 164;
    const uint32_t tones[4] = {root / 2, root, minor ? 195u : 207u, 246};
    const double levels[4] = {0.55, 1.0, 0.8, 0.8};
    noise_state noise{seed};
    std::vector<partial> partials;
    for (int k = 0; k < 4; ++k)
        for (int d = -spread; d <= spread; d += spread ? spread : 1) {
            const double level = levels[k] * (d == 0 ? 1.0 : 0.75);
            add_oscillator(partials, {tones[k] + d, level, random_turn(noise), saw_harmonic}, colour, spacing);
        }
    return partials;
}

}  // namespace

sound make_bass()
{
    // A saw-square mix under a closing low-pass: a plucked attack that settles to a round tone.
    sound out;
    out.rate = 44100;
    const int loop = 32768;
    const double spacing = out.rate / loop;
    const uint32_t cycles = 41;   // 55.2 Hz, near A-1
    out.frequency = cycles * spacing;
    std::vector<partial> partials;
    add_oscillator(partials, {cycles, 1.0, 0.0, saw_and_square}, {2400, 430, 2, 5500}, spacing);
    partials[0].start *= 1.5;   // a stronger fundamental keeps the low end firm
    partials[0].end *= 1.5;
    const int lead = 8192;
    out.data = render_partials(partials, lead, loop, 2600);
    for (int i = 0; i < 80; ++i)
        out.data[i] *= i / 80.0;
    out.loop_start = lead;
    out.loop_length = loop;
    return out;
}

sound make_lead(bool high)
{
    // Three slightly detuned saws: a bright, wide lead that beats slowly. The high one, an
    // octave and a half up, keeps fewer harmonics, so that even its top notes stay below the
    // mixer's Nyquist frequency and never alias.
    sound out;
    out.rate = 44100;
    const int loop = 16384;
    const double spacing = out.rate / loop;
    const uint32_t cycles = high ? 654 : 163;   // 1760.3 Hz near A-6, or 438.7 Hz near A-4
    const uint32_t detune = high ? 3 : 1;
    out.frequency = cycles * spacing;
    const tone_colour colour = high ? tone_colour{12000, 7000, 1, 14500} : tone_colour{9000, 4200, 1, 8800};
    std::vector<partial> partials;
    add_oscillator(partials, {cycles, 1.0, 0.0, saw_harmonic}, colour, spacing);
    add_oscillator(partials, {cycles - detune, 0.4, 0.31, saw_harmonic}, colour, spacing);
    add_oscillator(partials, {cycles + detune, 0.4, 0.67, saw_harmonic}, colour, spacing);
    const int lead = 2048;
    out.data = render_partials(partials, lead, loop, 700);
    for (int i = 0; i < 60; ++i)
        out.data[i] *= i / 60.0;
    out.loop_start = lead;
    out.loop_length = loop;
    return out;
}

sound make_pad_chord(bool minor)
{
    // A warm, chorused chord held by its loop; the volume envelope swells it in.
    sound out;
    out.rate = 44100;
    const int loop = 32768;
    const double spacing = out.rate / loop;
    out.frequency = 164 * spacing;   // the root, 220.7 Hz, near A-3
    out.data = render_partials(chord_partials(minor, {1500, 1500, 2, 4500}, spacing, minor ? 11u : 12u, 1),
                               0, loop, 1.0);
    out.loop_start = 0;
    out.loop_length = loop;
    return out;
}

sound make_stab_chord(bool minor)
{
    // The same chord shape, bright at the hit and closing fast, for short accents.
    sound out;
    out.rate = 44100;
    const int loop = 16384;
    const double spacing = out.rate / loop;
    out.frequency = 164 * spacing;   // 441.4 Hz, near A-4
    const int lead = 8192;
    out.data = render_partials(chord_partials(minor, {7000, 1300, 2, 9000}, spacing, minor ? 21u : 22u, 1),
                               lead, loop, 2800);
    for (int i = 0; i < 60; ++i)
        out.data[i] *= i / 60.0;
    out.loop_start = lead;
    out.loop_length = loop;
    return out;
}

sound make_arp(bool high)
{
    // A quarter-duty pulse, the classic chip-tune voice for fast arpeggios. The high one has
    // fewer harmonics, so that played up to an octave above its pitch it still does not alias.
    sound out;
    out.rate = 44100;
    const int loop = 4096;
    const double spacing = out.rate / loop;
    const uint32_t cycles = high ? 82 : 41;   // 882.9 Hz near A-5, or 441.4 Hz near A-4
    out.frequency = cycles * spacing;
    const double top = high ? 10000 : 15000;
    std::vector<partial> partials;
    add_oscillator(partials, {cycles, 1.0, 0.0, duty_quarter}, {top, top, 1, top}, spacing);
    out.data = render_partials(partials, 0, loop, 1.0);
    out.loop_start = 0;
    out.loop_length = loop;
    return out;
}

sound make_bell()
{
    // Inharmonic partials that die away fast, leaving a soft sine that the loop holds.
    sound out;
    out.rate = 44100;
    const int loop = 16384;
    const double spacing = out.rate / loop;
    const uint32_t root = 327;    // 880.2 Hz, near A-5
    out.frequency = root * spacing;
    const std::vector<partial> partials = {
        {root, 1.0, 0.6, 0.0},         {2 * root, 0.45, 0.1, 0.13}, {902, 0.5, 0.0, 0.41},
        {1331, 0.32, 0.0, 0.77},       {1766, 0.22, 0.0, 0.29},     {2627, 0.12, 0.0, 0.58},
    };
    const int lead = 16384;
    out.data = render_partials(partials, lead, loop, 3600);
    for (int i = 0; i < 40; ++i)
        out.data[i] *= i / 40.0;
    out.loop_start = lead;
    out.loop_length = loop;
    return out;
}
