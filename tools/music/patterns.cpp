// The patterns, in A minor. Each holds two chords; a phrase of four positions runs
// A B A T (or W X W T for the second theme), where T = D minor, E major turns back home.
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

// The hook: call, answer and the turn home.
constexpr const char* hook_home = "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2";
constexpr const char* hook_away = "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2";
constexpr const char* hook_turn = "D5:2 F5:2 A5:3 G5:1 G#5:3 B5:3 G#5:2";
// The second theme, broader.
constexpr const char* theme_rise = "C6:4 A5:2 C6:2 D6:4 B5:2 G5:2";
constexpr const char* theme_fall = "B5:4 G5:2 E5:2 A5:8";
// The bell's answers in the instrumental phrase.
constexpr const char* bell_home = "-:2 E6:1 D6:1 C6:2 A5:2 -:2 F6:1 E6:1 C6:2 A5:2";
constexpr const char* bell_away = "-:2 G6:1 F6:1 E6:2 C6:2 -:2 D6:1 C6:1 B5:2 G5:2";
// The slow line of the breakdown.
constexpr const char* slow_home = "A4:4 C5:2 E5:2 F5:6 E5:2";
constexpr const char* slow_away = "E5:4 G5:2 E5:2 D5:6 B4:2";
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

constexpr const char* rolling_bass = "R^R^O^R^R^O^R^5^";
constexpr const char* bouncing_bass = "R.^.O.^.R.^.O.^.";
constexpr const char* tresillo_bass = "R..R..O.R..R..O.";
constexpr const char* held_bass = "R...............";

xm_pattern blank() { return make_xm_pattern(channel_count, pattern_rows); }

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
    write_hits(p, kick_channel, kick_drum, drum_note, break_kick);
    write_hits(p, snare_channel, snare_drum, drum_note, snare);
    write_hats(p, hats, hat_gain);
}

void write_four(xm_pattern& p, const char* snare = four_snare)
{
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick);
    write_hits(p, snare_channel, snare_drum, drum_note, snare);
    write_hats(p, four_hats);
}

// Intro: an impact as the logo flashes in, then the pad swells under the bell's hook.
xm_pattern intro_swell()
{
    xm_pattern p = blank();
    put_note(p, 0, kick_channel, drum_note, kick_drum, 64);
    write_crash(p, snare_channel, 0, 56);
    write_pad(p, home, 16, 56);
    write_bass(p, home, held_bass, 40);
    write_melody(p, colour_channel, glass_bell, hook_home, 40);
    return p;
}

// Intro: the arpeggio fades in over a heartbeat of a kick.
xm_pattern intro_arps()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 30);
    write_pad(p, away, 56, 56);
    write_bass(p, away, held_bass, 40);
    write_arp(p, away, arp_triad, 4, 34);
    write_melody(p, colour_channel, glass_bell, hook_away, 40);
    return p;
}

// Intro: the beat arrives, four to the floor.
xm_pattern intro_beat()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 48);
    write_hats(p, "..3...3...3...3...3...3...3...3.");
    write_bass(p, home, "R.......O.......", 48);
    write_arp(p, home, arp_triad, 34, 36);
    write_pad(p, home, 52, 52);
    return p;
}

// Intro: the build, a snare roll and a rising sweep into the first accents.
xm_pattern intro_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X...X...X.X.X.X.", 54);
    write_roll(p, 32, 64, 12, 56);
    write_hats(p, "3.3.3.3.3.3.3.3.4.4.4.4.5.5.5.5.");
    write_bass(p, turn, rolling_bass, 48);
    write_arp(p, turn, arp_rise, 34, 40);
    write_pad(p, turn, 52, 52);
    write_riser(p, 0, 64, 4, 8, 48);
    return p;
}

// Accents: a stab and a kick on every beat, for pictures that flash on rows 0, 16, 32, 48.
xm_pattern accent(const chord_pair& chords, bool turning)
{
    xm_pattern p = blank();
    write_four(p, turning ? "........X.......X...X...X.X.X6X7" : four_snare);
    write_crash(p, colour_channel, 0, 48);
    write_bass(p, chords, bouncing_bass, 56);
    write_arp(p, chords, arp_wave, 32, 32);
    write_stabs(p, chords, "9.......9.....5.9.......9.....5.");
    if (turning)
        write_riser(p, 32, 64, 2, 8, 40);
    return p;
}

// The groove with the hook.
xm_pattern hook(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : break_snare);
    if (!turning)
        write_crash(p, snare_channel, 0, 44);
    write_bass(p, chords, rolling_bass, 56);
    write_arp(p, chords, arp_triad, 24, 24);
    write_pad(p, chords, 34, 34);
    write_melody(p, lead_channel, lead_synth, melody, 52);
    write_echo(p, melody, 6, 20);
    return p;
}

// The second theme: lead and bell in unison over a tresillo bass.
xm_pattern theme(const chord_pair& chords, const char* melody)
{
    xm_pattern p = blank();
    write_breakbeat(p, break_snare, busy_hats, 48);
    write_bass(p, chords, tresillo_bass, 56);
    write_arp(p, chords, arp_rise, 22, 22);
    write_pad(p, chords, 38, 38);
    write_melody(p, lead_channel, lead_synth, melody, 48);
    write_melody(p, colour_channel, glass_bell, melody, 30);
    return p;
}

// Instrumental: stabs, a featured arpeggio and the bell's answers.
xm_pattern instrumental(const chord_pair& chords, const char* bell)
{
    xm_pattern p = blank();
    write_breakbeat(p, "........X.....3...2.....X..3..3.");
    write_crash(p, snare_channel, 0, 40);
    write_bass(p, chords, rolling_bass, 56);
    write_arp(p, chords, arp_wave, 36, 36);
    write_stabs(p, chords, "....7.......7.......7.......7.5.", 56);
    write_melody(p, colour_channel, glass_bell, bell, 44);
    return p;
}

// Breakdown: only soft hats of the drums; a slow line over the pad, and the bell's answers.
xm_pattern breakdown(const chord_pair& chords, const char* line)
{
    xm_pattern p = blank();
    write_hats(p, "..2...2...2...2...2...2...2...2.");
    write_bass(p, chords, held_bass, 44);
    write_pad(p, chords, 56, 56);
    write_melody(p, lead_channel, lead_synth, line, 40);
    write_melody(p, colour_channel, glass_bell, chords.first.minor ? bell_home : bell_away, 30);
    return p;
}

// Breakdown: the beat comes back with a roll and a sweep.
xm_pattern breakdown_build()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X...X...X.X.X.X.", 56);
    write_roll(p, 16, 64, 10, 60);
    write_hats(p, "3.3.3.3.3.3.3.3.4.4.4.4.5.5.5.5.");
    write_bass(p, turn, rolling_bass, 50);
    write_pad(p, turn, 56, 56);
    write_melody(p, lead_channel, lead_synth, slow_turn, 44);
    write_riser(p, 0, 64, 4, 8, 52);
    return p;
}

// Climax: the hook with the bell an octave above, busy hats and a crash on every phrase.
xm_pattern climax(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X....7..........X....7......5.5.");
    const char* snare = turning ? "........X.....3.........X......." : "........X.....3.........X...3.5.";
    write_hits(p, snare_channel, snare_drum, drum_note, snare);
    if (turning)
        write_roll(p, 52, 64, 30, 60);   // after the backbeat on row 48
    else
        write_crash(p, snare_channel, 0, 52);
    write_hats(p, busy_hats);
    write_bass(p, chords, rolling_bass, 60);
    write_arp(p, chords, arp_wave, 28, 28);
    write_pad(p, chords, 40, 40);
    write_melody(p, lead_channel, lead_synth, melody, 56);
    write_melody(p, colour_channel, glass_bell, melody, 34, 12);
    return p;
}

// Outro: the bell carries the hook over a soft beat.
xm_pattern outro()
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, four_kick, 36);
    write_hats(p, "..2...2...2...2...2...2...2...2.");
    write_bass(p, home, held_bass, 44);
    write_arp(p, home, arp_triad, 20, 20);
    write_pad(p, home, 48, 48);
    write_melody(p, colour_channel, glass_bell, hook_home, 40);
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
    set(pattern::intro_beat, intro_beat());
    set(pattern::intro_build, intro_build());
    set(pattern::accent_home, accent(home, false));
    set(pattern::accent_away, accent(away, false));
    set(pattern::accent_turn, accent(turn, true));
    set(pattern::hook_home, hook(home, hook_home, false));
    set(pattern::hook_away, hook(away, hook_away, false));
    set(pattern::hook_turn, hook(turn, hook_turn, true));
    set(pattern::theme_rise, theme(theme_first, theme_rise));
    set(pattern::theme_fall, theme(theme_second, theme_fall));
    set(pattern::instrumental_home, instrumental(home, bell_home));
    set(pattern::instrumental_away, instrumental(away, bell_away));
    set(pattern::breakdown_home, breakdown(home, slow_home));
    set(pattern::breakdown_away, breakdown(away, slow_away));
    set(pattern::breakdown_build, breakdown_build());
    set(pattern::climax_home, climax(home, hook_home, false));
    set(pattern::climax_away, climax(away, hook_away, false));
    set(pattern::climax_turn, climax(turn, hook_turn, true));
    set(pattern::outro, outro());
    return patterns;
}
