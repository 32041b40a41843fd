// The bars around the groove: the intro under the logo and the fade-in, the accents under
// the smear, the breakdown under the double mosaic, and the outro under the credits that
// ends on an A minor chord ringing down through the final blur.
#include "instruments.h"
#include "song.h"

#include <cmath>

namespace {

constexpr const char* four_kick = "X.......X.......X.......X.......";
constexpr const char* four_snare = "........X...............X.......";
constexpr const char* four_hats = "2.2.6.2.2.2.6.2.2.2.6.2.2.2.6.2.";
constexpr const char* held_bass = "R...............";
constexpr const char* pulse_bass = "R.......O.......";
constexpr const char* bouncing_bass = "R.^.O.^.R.^.O.^.";
constexpr const char* slow_turn = "D5:4 F5:2 A5:2 G#5:8";

xm_pattern blank() { return make_xm_pattern(channel_count, pattern_rows); }

}  // namespace

// Intro: a crash and the impact as the logo flashes in, then the pad swells under the bell's hook.
xm_pattern intro_swell()
{
    xm_pattern p = blank();
    write_impact(p, 0, snare_channel, 56);
    write_pad(p, home, 16, 52);
    write_bass(p, home, held_bass, 36);
    write_melody(p, colour_channel, glass_bell, "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2", 40);
    return p;
}

// Intro: the arpeggio fades in over a heartbeat of a kick.
xm_pattern intro_arps()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 22);
    write_pad(p, away, 30, 30);
    write_bass(p, away, held_bass, 28);
    write_arp(p, away, arp_triad, 4, 18);
    write_melody(p, colour_channel, glass_bell, "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2", 30);
    return p;
}

// The bell's hook over a soft four to the floor: the beat arriving in the intro, and the
// calm of the outro, at a level of 64 or less.
xm_pattern bell_beat(const char* melody, int level)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 34 * level / 64);
    write_hats(p, "..3...3...3...3...3...3...3...3.", 46 * level / 64);
    write_bass(p, home, pulse_bass, 36 * level / 64);
    write_arp(p, home, arp_triad, 20 * level / 64, 20 * level / 64);
    write_pad(p, home, 38, 38);
    write_breath(p, chord_channel, string_pad, 30, 42);
    write_melody(p, colour_channel, glass_bell, melody, 36);
    return p;
}

// Intro: the build, a snare roll and a rising sweep into the first accents.
xm_pattern intro_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X...X...X.X.X.X.", 50);
    write_roll(p, 32, 64, 12, 52);
    write_hats(p, "3.3.3.3.3.3.3.3.4.4.4.4.5.5.5.5.");
    write_bass(p, turn, "R^R^O^R^R^O^R^5^", 44);
    write_arp(p, turn, arp_rise, 30, 36);
    write_pad(p, turn, 48, 48);
    write_riser(p, 0, 64, 4, 8, 44);
    return p;
}

// Accents: a stab and a kick on every beat, for the smear that re-lights on rows 0, 16, 32
// and 48; the second time round the arpeggio climbs and the hats open.
xm_pattern accent(const chord_pair& chords, bool rising)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 48);
    write_hits(p, snare_channel, snare_drum, drum_note, four_snare, 48);
    write_hats(p, rising ? "2.2.o.2.2.2.o.2.2.2.o.2.2.2.o.62" : four_hats, 48);
    write_crash(p, colour_channel, 0, 44);
    write_bass(p, chords, rising ? "R.^.O.^.5.^.O.3." : bouncing_bass, 42);
    write_arp(p, chords, rising ? arp_rise : arp_wave, 32, 32);
    write_stabs(p, chords, "9.......9.....5.9.......9.....5.", 60);
    return p;
}

// The last accent bar turns to D minor and E major and rolls into the groove.
xm_pattern accent_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X.......X.X.X.X.", 48);
    write_roll(p, 32, 64, 20, 50);
    write_hats(p, four_hats, 48);
    write_bass(p, turn, "R.^.O.^.R^R^O^5^", 42);
    write_arp(p, turn, arp_wave, 30, 40);
    write_stabs(p, turn, "9.......9.....5.9.......9.......", 60);
    write_riser(p, 16, 64, 4, 6, 36);
    return p;
}

// The drop: the groove stops on a soft A minor chord of pad, bass and bells that rings out,
// then only the pad and a bell an octave up.
xm_pattern drop_ring()
{
    xm_pattern p = blank();
    put_note(p, 0, kick_channel, drum_note, kick_drum, 22);
    write_ring(p, 0, 32, bass_channel, place_root(a_minor, parse_note("E1")), bass_synth, 22);
    write_ring(p, 0, 32, chord_channel, chord_note(place_root(a_minor, parse_note("E3")), true), string_pad, 24);
    put_note(p, 0, colour_channel, parse_note("A5"), glass_bell, 20);
    put_note(p, 0, lead_channel, parse_note("C6"), glass_bell, 14);
    put_note(p, 0, arp_channel, parse_note("E6"), glass_bell, 12);
    put_note(p, 32, chord_channel, chord_note(place_root(f_major, parse_note("E3")), false), string_pad, 16);
    write_breath(p, chord_channel, string_pad, 12, 20);
    write_melody(p, colour_channel, glass_bell, "-:8 A6:2 G6:2 F6:2 C6:2", 16);
    return p;
}

// The drop's second bar: C and G on the pad alone, the arpeggio far away.
xm_pattern drop_drift()
{
    xm_pattern p = blank();
    write_pad(p, away, 18, 18);
    write_breath(p, chord_channel, string_pad, 12, 22);
    write_arp(p, away, arp_triad, 4, 10);
    write_melody(p, colour_channel, glass_bell, "E6:2 D6:2 -:4 B5:2 D6:2 -:4", 14);
    return p;
}

// The drop's third bar: a slow line over the pad and a held bass, soft hats entering.
xm_pattern drop_line()
{
    xm_pattern p = blank();
    write_pad(p, home, 18, 18);
    write_breath(p, chord_channel, string_pad, 14, 24);
    write_bass(p, home, held_bass, 18);
    write_hats(p, "................2...2...2...2.2.", 22);
    write_phrase(p, lead_channel, lead_synth, "E5:8 F5:6 E5:2", 20);
    return p;
}

// The breakdown's last bar: the beat comes back with a roll and a sweep.
xm_pattern breakdown_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "................X...X...X.X.X.X.", 26);
    write_roll(p, 24, 64, 4, 30);
    write_hats(p, "................3.3.3.4.4.5.5.6.", 30);
    write_bass(p, turn, held_bass, 20);
    write_pad(p, turn, 18, 30);
    write_phrase(p, lead_channel, lead_synth, slow_turn, 22);
    write_riser(p, 0, 64, 4, 4, 24);
    return p;
}

// The outro's arpeggio bars: the pad breathing under a soft arpeggio and the bell.
xm_pattern outro_arps(const chord_pair& chords, const char* bell)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 20);
    write_pad(p, chords, 30, 30);
    write_breath(p, chord_channel, string_pad, 24, 36);
    write_bass(p, chords, held_bass, 26);
    write_arp(p, chords, arp_triad, 16, 10);
    write_melody(p, colour_channel, glass_bell, bell, 28);
    return p;
}

// The cadence: D minor and E major, slow and soft, the line resting on the leading note
// that the final chord resolves.
xm_pattern cadence()
{
    xm_pattern p = blank();
    write_bass(p, turn, held_bass, 30);
    write_pad(p, turn, 40, 30);
    write_phrase(p, lead_channel, lead_synth, slow_turn, 30);
    write_melody(p, colour_channel, glass_bell, "-:4 A5:2 F5:2 -:4 B5:2 E6:2", 24);
    return p;
}

namespace {

// The final chord's voices, and how fast each dies away.
struct ring_voice {
    int channel, note, instrument, volume;
    double db_per_second;
};

const ring_voice final_voices[] = {
    {bass_channel, 0, bass_synth, 48, 11},
    {chord_channel, 0, string_pad, 58, 11},
    {hat_channel, 0, chord_stab, 44, 15},
    {colour_channel, parse_note("A5"), glass_bell, 48, 13},
    {lead_channel, parse_note("C6"), glass_bell, 34, 13},
    {arp_channel, parse_note("E6"), glass_bell, 30, 13},
};

int final_note(const ring_voice& v)
{
    if (v.channel == bass_channel)
        return place_root(a_minor, parse_note("E1"));
    if (v.channel == chord_channel)
        return chord_note(place_root(a_minor, parse_note("E3")), true);
    if (v.channel == hat_channel)
        return chord_note(place_root(a_minor, parse_note("E4")), true);
    return v.note;
}

// The ring's volume `rows` after the chord: an exponential fall at the voice's rate.
int ring_volume(const ring_voice& v, int rows)
{
    const double seconds = rows * 0.04;
    return static_cast<int>(std::lround(v.volume * std::pow(10.0, -v.db_per_second * seconds / 20)));
}

// The ring's set-volumes, every two rows of this bar, `rows_before` rows after the chord.
void write_ring_volumes(xm_pattern& p, int rows_before, int first_row, int end_row)
{
    for (const ring_voice& v : final_voices)
        for (int row = first_row; row < end_row; row += 2)
            put_volume(p, row, v.channel, v.instrument, ring_volume(v, rows_before + row));
}

}  // namespace

// The last chord, A minor, on the first row of the final blur: pad, bass, stab and three
// bells, dying away through the volume column at 11 to 15 dB a second with no release, so
// that it still rings, just above silence, when the show stops early in the next bar.
xm_pattern final_chord()
{
    xm_pattern p = blank();
    put_note(p, 0, kick_channel, drum_note, kick_drum, 48);
    for (const ring_voice& v : final_voices)
        put_note(p, 0, v.channel, final_note(v), v.instrument, v.volume);
    write_ring_volumes(p, 0, 2, pattern_rows);
    return p;
}

// After the last chord: its ring going on down to silence, where the show ends; for a show
// that runs on into the song's next round, every voice released and the pad swelling in
// from nothing towards the intro.
xm_pattern ring_tail()
{
    constexpr int release_row = 32;
    xm_pattern p = blank();
    write_ring_volumes(p, pattern_rows, 0, release_row);
    for (int channel = 0; channel < channel_count; ++channel)
        if (channel != chord_channel)
            put_note(p, release_row, channel, key_off, 0);
    put_note(p, release_row, chord_channel, chord_note(place_root(a_minor, parse_note("E3")), true), string_pad, 4);
    for (int row = release_row + 4; row < pattern_rows; row += 4)
        put_volume(p, row, chord_channel, string_pad, 4 + 20 * (row - release_row) / (pattern_rows - release_row));
    return p;
}

xm_pattern release_unused(xm_pattern p)
{
    for (int channel = 0; channel < channel_count; ++channel) {
        bool used = false;
        for (int row = 0; row < pattern_rows; ++row)
            used = used || p.cells[static_cast<size_t>(row) * channel_count + channel].note != 0;
        if (!used)
            put_note(p, 0, channel, key_off, 0);
    }
    return p;
}
