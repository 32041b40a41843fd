// The patterns, in A minor. Each holds two chords; a phrase of four positions runs
// A B A T (or W X W T for the second theme), where T = D minor, E major turns back home.
// Three levels: the groove plays at groove_gain, the climax at full level with more voices,
// and the breakdown drops to a few soft ones.
#include "instruments.h"
#include "score.h"
#include "song.h"

#include <utility>

namespace {

constexpr chord_pair home{a_minor, f_major};
constexpr chord_pair away{c_major, g_major};
constexpr chord_pair turn{d_minor, e_major};
constexpr chord_pair theme_first{f_major, g_major};
constexpr chord_pair theme_second{e_minor, a_minor};

// The groove's drums and bass play at this share of the climax's level (64 = the same).
constexpr int groove_gain = 48;

// The hook: call, answer and the turn home.
constexpr const char* hook_home = "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2";
constexpr const char* hook_away = "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2";
constexpr const char* hook_turn = "D5:2 F5:2 A5:3 G5:1 G#5:3 B5:3 G#5:2";
// The bell's counter-melody to the home hook: it enters between the hook's notes, a sixth or
// a tenth above them, and leaps up where the hook falls.
constexpr const char* hook_counter = "-:2 E6:3 D6:1 C6:2 A6:3 G6:3 A6:2";
// The second theme, broader.
constexpr const char* theme_rise = "C6:4 A5:2 C6:2 D6:4 B5:2 G5:2";
constexpr const char* theme_fall = "B5:4 G5:2 E5:2 A5:8";
// The climax: the hook an octave up over a second voice a sixth below it; the theme a
// third up over the theme itself.
constexpr const char* high_home = "A6:3 G6:3 E6:2 F6:3 E6:3 C6:2";
constexpr const char* under_home = "C6:3 B5:3 G5:2 A5:3 G5:3 E5:2";
constexpr const char* high_away = "C6:2 E6:2 G6:3 A6:1 B6:3 A6:3 G6:2";
constexpr const char* under_away = "E5:2 G5:2 B5:3 C6:1 D6:3 C6:3 B5:2";
constexpr const char* high_turn = "D6:2 F6:2 A6:3 G6:1 G#6:3 B6:3 G#6:2";
constexpr const char* under_turn = "F5:2 A5:2 C6:3 B5:1 B5:3 D6:3 B5:2";
constexpr const char* high_theme = "E6:4 C6:2 E6:2 F6:4 D6:2 B5:2";
// The bell's answers in the instrumental phrase.
constexpr const char* bell_home = "-:2 E6:1 D6:1 C6:2 A5:2 -:2 F6:1 E6:1 C6:2 A5:2";
constexpr const char* bell_away = "-:2 G6:1 F6:1 E6:2 C6:2 -:2 D6:1 C6:1 B5:2 G5:2";
// The slow lines of the breakdown and the cadence.
constexpr const char* slow_fall = "-:8 F5:6 E5:2";
constexpr const char* slow_turn = "D5:4 F5:2 A5:2 G#5:8";

// Drum grids, two rows a step.
constexpr const char* break_kick = "X....7..........X....7........5.";
constexpr const char* break_snare = "........X.....3.........X.....3.";
constexpr const char* break_hats = "4.2.6.2.4.2.6.2.4.2.6.2.4.2.o.2.";
constexpr const char* four_kick = "X.......X.......X.......X.......";
constexpr const char* four_snare = "........X...............X.......";
constexpr const char* four_hats = "2.2.6.2.2.2.6.2.2.2.6.2.2.2.6.2.";
constexpr const char* busy_hats = "5353735353537353535373535353o.53";
constexpr const char* turn_fill = "........X.....3.........X.X.X6X7";
constexpr const char* answer_fill = "........X.....3.........X..3.5X7";
constexpr const char* build_kick = "X.......X.......X...X...X.X.X.X.";
constexpr const char* build_hats = "3.3.3.3.3.3.3.3.4.4.4.4.5.5.5.5.";
// The climax: four to the floor with the breakbeat's pushes, open hats on the off-beats.
constexpr const char* full_kick = "X....7..X.......X....7..X.....5.";
constexpr const char* full_snare = "....2...X.....3.....2...X...3.5.";
constexpr const char* full_hats = "5.6.o.636.6.o.635.6.o.636.6.o.66";
// Chord stabs on the hook's rhythm, three, three and two sixteenths.
constexpr const char* hook_stabs = "X.....X.....X...X.....X.....X...";

constexpr const char* rolling_bass = "R^R^O^R^R^O^R^5^";
constexpr const char* bouncing_bass = "R.^.O.^.R.^.O.^.";
constexpr const char* tresillo_bass = "R..R..O.R..R..O.";
constexpr const char* held_bass = "R...............";
constexpr const char* pulse_bass = "R.......O.......";

xm_pattern blank() { return make_xm_pattern(channel_count, pattern_rows); }

int scale_to_groove(int volume) { return volume * groove_gain / 64; }

// A tracker's echo: the lead's melody again on the colour channel, later and softer. Notes
// that would start past the pattern's end are dropped, as the next pattern begins anew.
void write_echo(xm_pattern& p, const char* melody, int delay, int volume)
{
    xm_pattern echo = blank();
    write_melody(echo, colour_channel, lead_synth, melody, volume);
    for (int row = 0; row + delay < pattern_rows; ++row)
        p.cells[static_cast<size_t>(row + delay) * channel_count + colour_channel] =
            echo.cells[static_cast<size_t>(row) * channel_count + colour_channel];
}

void write_breakbeat(xm_pattern& p, const char* snare = break_snare, const char* hats = break_hats, int hat_gain = 64)
{
    write_hits(p, kick_channel, kick_drum, drum_note, break_kick, scale_to_groove(64));
    write_hits(p, snare_channel, snare_drum, drum_note, snare, scale_to_groove(64));
    write_hats(p, hats, scale_to_groove(hat_gain));
}

// Intro: an impact as the logo flashes in, then the pad swells under the bell's hook.
xm_pattern intro_swell()
{
    xm_pattern p = blank();
    put_note(p, 0, kick_channel, drum_note, kick_drum, 56);
    write_crash(p, snare_channel, 0, 48);
    write_pad(p, home, 16, 52);
    write_bass(p, home, held_bass, 36);
    write_melody(p, colour_channel, glass_bell, hook_home, 40);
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
    write_melody(p, colour_channel, glass_bell, hook_away, 30);
    return p;
}

// The bell's hook over a soft four to the floor: the beat arriving in the intro, and the
// calm of the outro.
xm_pattern bell_beat()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 34);
    write_hats(p, "..3...3...3...3...3...3...3...3.", 46);
    write_bass(p, home, pulse_bass, 36);
    write_arp(p, home, arp_triad, 20, 20);
    write_pad(p, home, 38, 38);
    write_melody(p, colour_channel, glass_bell, hook_home, 36);
    return p;
}

// Intro: the build, a snare roll and a rising sweep into the first accents.
xm_pattern intro_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, build_kick, 50);
    write_roll(p, 32, 64, 12, 52);
    write_hats(p, build_hats);
    write_bass(p, turn, rolling_bass, 44);
    write_arp(p, turn, arp_rise, 30, 36);
    write_pad(p, turn, 48, 48);
    write_riser(p, 0, 64, 4, 8, 44);
    return p;
}

// Accents: a stab and a kick on every beat, for pictures that flash on rows 0, 16, 32, 48.
xm_pattern accent(const chord_pair& chords)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, scale_to_groove(64));
    write_hits(p, snare_channel, snare_drum, drum_note, four_snare, scale_to_groove(64));
    write_hats(p, four_hats, scale_to_groove(64));
    write_crash(p, colour_channel, 0, 44);
    write_bass(p, chords, bouncing_bass, scale_to_groove(56));
    write_arp(p, chords, arp_wave, 32, 32);
    write_stabs(p, chords, "9.......9.....5.9.......9.....5.", 60);
    return p;
}

// The groove with the hook.
xm_pattern hook(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : break_snare);
    if (!turning)
        write_crash(p, snare_channel, 0, scale_to_groove(44));
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_arp(p, chords, arp_triad, 22, 22);
    write_pad(p, chords, 30, 30);
    write_melody(p, lead_channel, lead_synth, melody, 44);
    write_echo(p, melody, 6, 18);
    return p;
}

// The hook again, with the bell's counter-melody in place of the echo and a new fill.
xm_pattern hook_answer()
{
    xm_pattern p = blank();
    write_breakbeat(p, answer_fill);
    write_crash(p, snare_channel, 0, scale_to_groove(44));
    write_bass(p, home, rolling_bass, scale_to_groove(56));
    write_arp(p, home, arp_rise, 20, 20);
    write_pad(p, home, 30, 30);
    write_melody(p, lead_channel, lead_synth, hook_home, 44);
    write_melody(p, colour_channel, glass_bell, hook_counter, 36);
    return p;
}

// The second theme: lead and bell in unison over a tresillo bass.
xm_pattern theme(const chord_pair& chords, const char* melody)
{
    xm_pattern p = blank();
    write_breakbeat(p, break_snare, busy_hats, 48);
    write_bass(p, chords, tresillo_bass, scale_to_groove(56));
    write_arp(p, chords, arp_rise, 20, 20);
    write_pad(p, chords, 34, 34);
    write_melody(p, lead_channel, lead_synth, melody, 38);
    write_melody(p, colour_channel, glass_bell, melody, 26);
    return p;
}

// Instrumental: stabs, a featured arpeggio and the bell's answers.
xm_pattern instrumental(const chord_pair& chords, const char* bell)
{
    xm_pattern p = blank();
    write_breakbeat(p, "........X.....3...2.....X..3..3.");
    write_crash(p, snare_channel, 0, scale_to_groove(40));
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_arp(p, chords, arp_wave, 32, 32);
    write_stabs(p, chords, "....7.......7.......7.......7.5.", scale_to_groove(56));
    write_melody(p, colour_channel, glass_bell, bell, 42);
    return p;
}

// The drop: the groove stops on an A minor chord of stab, pad, bass and three bells that
// rings out for more than a second; then a slow line over a soft pad. The show ends on its ring.
xm_pattern drop()
{
    xm_pattern p = blank();
    put_note(p, 0, kick_channel, drum_note, kick_drum, 36);
    write_crash(p, snare_channel, 0, 24);
    write_ring(p, 0, 32, bass_channel, place_root(a_minor, parse_note("E1")), bass_synth, 34);
    write_ring(p, 0, 32, chord_channel, chord_note(place_root(a_minor, parse_note("E3")), true), string_pad, 36);
    put_note(p, 0, colour_channel, parse_note("A5"), glass_bell, 30);
    put_note(p, 0, lead_channel, parse_note("C6"), glass_bell, 20);
    put_note(p, 0, arp_channel, parse_note("E6"), glass_bell, 18);
    // A stab on the hats' channel sounds the chord at once, while the pad swells in.
    put_note(p, 0, hat_channel, chord_note(place_root(a_minor, parse_note("E4")), true), chord_stab, 30);
    // Second half, F major: only the pad, the bass, soft hats and the line.
    put_note(p, 32, chord_channel, chord_note(place_root(f_major, parse_note("E3")), false), string_pad, 20);
    put_note(p, 32, bass_channel, place_root(f_major, parse_note("E1")), bass_synth, 20);
    write_hats(p, "................2...2...2...2.2.", 28);
    write_melody(p, lead_channel, lead_synth, slow_fall, 22);
    return p;
}

// Breakdown: the beat comes back with a roll and a sweep.
xm_pattern breakdown_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "................X...X...X.X.X.X.", 28);
    write_roll(p, 16, 64, 4, 36);
    write_hats(p, "................3.3.3.4.4.5.5.6.", 36);
    write_bass(p, turn, held_bass, 26);
    write_pad(p, turn, 26, 36);
    write_melody(p, lead_channel, lead_synth, slow_turn, 28);
    write_riser(p, 0, 64, 4, 4, 28);
    return p;
}

// Climax: the hook an octave up with a second voice a sixth below, stabs on its rhythm, the
// kick on every beat and the breakbeat's pushes, open hats, a crash on every bar.
xm_pattern climax(const chord_pair& chords, const char* melody, const char* under, bool turning)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, full_kick);
    write_hits(p, snare_channel, snare_drum, drum_note, turning ? "....2...X.....3.....2...X......." : full_snare);
    if (turning)
        write_roll(p, 52, 64, 36, 64);   // after the backbeat on row 48
    write_crash(p, snare_channel, 0, 60);
    write_hats(p, full_hats);
    write_bass(p, chords, rolling_bass, 60);
    write_arp(p, chords, arp_wave, 32, 32);
    write_stabs(p, chords, hook_stabs, 60);
    write_melody(p, lead_channel, lead_synth, melody, 60);
    write_melody(p, colour_channel, lead_synth, under, 44);
    return p;
}

// The cadence: D minor and E major, slow and soft, the line resting on the leading note
// that the drop's A minor resolves.
xm_pattern cadence()
{
    xm_pattern p = blank();
    write_bass(p, turn, held_bass, 34);
    write_pad(p, turn, 44, 34);
    write_melody(p, lead_channel, lead_synth, slow_turn, 34);
    write_melody(p, colour_channel, glass_bell, "-:4 A5:2 F5:2 -:4 B5:2 E6:2", 26);
    return p;
}

// A channel this pattern leaves unused lets go of whatever an earlier pattern left sounding
// (a held lead note, a looping sweep), since patterns follow each other in many orders.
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

}  // namespace

std::vector<xm_pattern> make_patterns()
{
    std::vector<xm_pattern> patterns(song_patterns);
    const auto set = [&patterns](pattern which, xm_pattern p) {
        patterns[static_cast<size_t>(which)] = release_unused(std::move(p));
    };
    set(pattern::intro_swell, intro_swell());
    set(pattern::intro_arps, intro_arps());
    set(pattern::bell_beat, bell_beat());
    set(pattern::intro_build, intro_build());
    set(pattern::accent_home, accent(home));
    set(pattern::accent_away, accent(away));
    set(pattern::hook_home, hook(home, hook_home, false));
    set(pattern::hook_away, hook(away, hook_away, false));
    set(pattern::hook_turn, hook(turn, hook_turn, true));
    set(pattern::hook_answer, hook_answer());
    set(pattern::theme_rise, theme(theme_first, theme_rise));
    set(pattern::theme_fall, theme(theme_second, theme_fall));
    set(pattern::instrumental_home, instrumental(home, bell_home));
    set(pattern::instrumental_away, instrumental(away, bell_away));
    set(pattern::drop, drop());
    set(pattern::breakdown_build, breakdown_build());
    set(pattern::climax_home, climax(home, high_home, under_home, false));
    set(pattern::climax_away, climax(away, high_away, under_away, false));
    set(pattern::climax_theme, climax(theme_first, high_theme, theme_rise, false));
    set(pattern::climax_turn, climax(turn, high_turn, under_turn, true));
    set(pattern::cadence, cadence());
    return patterns;
}
