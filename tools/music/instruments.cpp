// The module's ten instruments: their samples, envelopes, fade-outs and panning.

#include "instruments.h"

#include "sounds.h"

#include <initializer_list>
#include <utility>

namespace {

// Copies the sound's loop points as they are and sets the pitch from the tuning that the two
// helpers below work out.
xm_sample make_sample(const char* name, const sound& s, uint8_t volume, uint8_t panning, sample_tuning tuning)
{
    xm_sample out;
    out.name = name;
    out.data = quantise(s.data, 0.97);
    out.loop_start = static_cast<uint32_t>(s.loop_start);
    out.loop_length = static_cast<uint32_t>(s.loop_length);
    // Type 1 is XM's forward loop; a sound with a loop length of 0 is a one-shot, as the drums
    // are.
    out.loop_type = s.loop_length ? 1 : 0;
    out.volume = volume;
    out.panning = panning;
    out.relative_note = tuning.relative_note;
    out.finetune = tuning.finetune;
    return out;
}

// Tunes from the sound's own rate and frequency, then moves the result by shift semitones, so a
// sample written two octaves low (shift 24) still sounds at its true pitch.
xm_sample pitched_sample(const char* name, const sound& s, uint8_t volume, uint8_t panning, int shift = 0)
{
    sample_tuning tuning = tune_sample(s.rate, s.frequency);
    // The sum is worked out as an int and must fit a signed byte.
    tuning.relative_note = static_cast<int8_t>(tuning.relative_note + shift);
    return make_sample(name, s, volume, panning, tuning);
}

// The sound's frequency plays no part here: the tuning makes the given note play the drum at its
// own rate.
xm_sample drum_sample(const char* name, const sound& s, uint8_t volume, uint8_t panning, int note)
{
    return make_sample(name, s, volume, panning, tune_to_note(s.rate, note));
}

// An envelope of (tick, value) points; sustain or loop points of -1 are off.
xm_envelope make_envelope(std::initializer_list<std::pair<int, int>> points, int sustain = -1,
                          int loop_start = -1, int loop_end = -1)
{
    xm_envelope e;
    for (const auto& [tick, value] : points) {
        // The point count doubles as the write index. An XM envelope has room for 12 points, so
        // keep the lists within that.
        e.tick[e.points] = static_cast<uint16_t>(tick);
        e.value[e.points] = static_cast<uint16_t>(value);
        ++e.points;
    }
    // Bit 1 switches the envelope on, 2 adds the sustain and 4 the loop. Sustain and loop count
    // points, not ticks: in the pad, sustain 3 is the point at tick 30.
    e.type = 1;
    if (sustain >= 0) {
        e.type |= 2;
        e.sustain = static_cast<uint8_t>(sustain);
    }
    if (loop_start >= 0) {
        e.type |= 4;
        e.loop_start = static_cast<uint8_t>(loop_start);
        // Pass both loop points or neither, since a loop end left at -1 would become 255 here.
        e.loop_end = static_cast<uint8_t>(loop_end);
    }
    return e;
}

xm_instrument one_sample(const char* name, xm_sample sample, xm_envelope volume, uint16_t fadeout)
{
    xm_instrument out;
    out.name = name;
    out.samples.push_back(std::move(sample));
    out.volume_envelope = volume;
    out.fadeout = fadeout;
    return out;
}

// Two samples split at a note: the first below it, the second from it up.
xm_instrument split_pair(const char* name, xm_sample low, xm_sample high, int split, xm_envelope volume,
                         uint16_t fadeout)
{
    xm_instrument out = one_sample(name, std::move(low), volume, fadeout);
    out.samples.push_back(std::move(high));
    // Notes count from 1 and the table from 0, so a split at 49 gives entries 48 to 95 to the
    // second sample.
    for (int note = split; note <= 96; ++note)
        out.sample_for_note[note - 1] = 1;
    return out;
}

// Envelope that holds full volume until key-off, for sounds whose decay is in the sample.
xm_envelope held() { return make_envelope({{0, 64}, {1, 64}}, 1); }

}  // namespace

// Moves a chord to its side of major_first_note; the samples' opposite shift restores the pitch.
// Root 45 becomes 21 for minor and 69 for major. Roots 25 to 72 work for both, filling notes 1 to
// 48 and 49 to 96.
int chord_note(int root, bool minor) { return minor ? root - chord_shift : root + chord_shift; }

// The order of the push_backs must match instrument_number, because pattern cells refer to
// instruments by position, counted from 1.
std::vector<xm_instrument> make_instruments()
{
    std::vector<xm_instrument> out;
    // Each half is tuned to its own note, so both the impact at 37 and the kick at 49 play at
    // their natural rate.
    out.push_back(split_pair("kick", drum_sample("impact", make_impact(), 64, 128, impact_note),
                             drum_sample("kick", make_kick(), 64, 128, drum_note), drum_note, held(), 0x400));
    out.push_back(one_sample("snare", drum_sample("snare", make_snare(), 52, 116, drum_note), held(), 0x400));
    out.push_back(split_pair("hats", drum_sample("closed hat", make_closed_hat(), 36, 212, drum_note),
                             drum_sample("open hat", make_open_hat(), 36, 204, open_hat_note), open_hat_note,
                             held(), 0x800));

    // Holds at 50 from tick 3, then drops to silence within three ticks of key-off.
    xm_instrument bass = one_sample("bass", pitched_sample("bass", make_bass(), 40, 128),
                                    make_envelope({{0, 64}, {3, 50}, {6, 0}}, 1), 0x600);
    out.push_back(std::move(bass));

    xm_instrument lead = split_pair("lead", pitched_sample("lead low", make_lead(false), 40, 144),
                                    pitched_sample("lead high", make_lead(true), 40, 144), high_lead_note,
                                    make_envelope({{0, 44}, {2, 64}, {10, 52}, {22, 0}}, 2), 0x300);
    // Vibrato fades in after the attack, as a player's would.
    lead.vibrato_sweep = 40;
    lead.vibrato_depth = 4;
    lead.vibrato_rate = 22;
    out.push_back(std::move(lead));

    xm_instrument pad = split_pair("pad", pitched_sample("pad minor", make_pad_chord(true), 36, 128, chord_shift),
                                   pitched_sample("pad major", make_pad_chord(false), 36, 128, -chord_shift),
                                   major_first_note,
                                   make_envelope({{0, 16}, {3, 40}, {14, 60}, {30, 56}, {80, 0}}, 3), 0x100);
    // A slow drift from side to side spreads the chords across the stereo field.
    pad.panning_envelope = make_envelope({{0, 32}, {32, 8}, {96, 56}, {128, 32}}, -1, 0, 3);
    out.push_back(std::move(pad));

    // With no sustain point and a last value of 18, a long note stays faintly audible until
    // key-off starts the fade-out.
    out.push_back(split_pair("chip arp", pitched_sample("arp low", make_arp(false), 30, 40),
                             pitched_sample("arp high", make_arp(true), 30, 40), high_arp_note,
                             make_envelope({{0, 64}, {1, 52}, {3, 38}, {8, 28}, {30, 18}}), 0x800));

    out.push_back(split_pair("stab", pitched_sample("stab minor", make_stab_chord(true), 40, 212, chord_shift),
                             pitched_sample("stab major", make_stab_chord(false), 40, 212, -chord_shift),
                             major_first_note, make_envelope({{0, 64}, {3, 46}, {10, 26}, {24, 8}, {40, 0}}), 0x800));

    // The crash is a one-shot, but the sweep loops under a held envelope, so it sounds until
    // key-off or another note.
    out.push_back(split_pair("cymbal fx", drum_sample("crash", make_crash(), 44, 72, crash_note),
                             pitched_sample("sweep", make_sweep(), 40, 128), sweep_first_note, held(), 0x500));

    // The envelope reaches 0 at tick 200, so a bell note dies away without a key-off.
    out.push_back(one_sample("bell", pitched_sample("bell", make_bell(), 40, 200),
                             make_envelope({{0, 64}, {8, 48}, {40, 28}, {100, 12}, {200, 0}}), 0x300));
    return out;
}
