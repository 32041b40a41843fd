// The groove under the plasmas, the fire and the pictures, and the climax under the morph
// and the zoom. Each section of the groove has its own band: the hook with its echo, the
// second theme in unison over a tresillo, the hook answered by the bell, a break without
// a lead, call and answer between lead and bell, accents with the bell's hook, and the
// instrumental off the main cycle; the climax puts the hook an octave up in two voices over
// the full kit and builds bar by bar to a lift a tone up and its peak.
#include "instruments.h"
#include "song.h"

namespace {

// The groove's drums and bass play at this share of the climax's level (64 = the same).
constexpr int groove_gain = 48;

constexpr const char* break_kick = "X...7...........X...7.........5.";
constexpr const char* break_snare = "........X.....3.........X.....3.";
constexpr const char* break_hats = "4.2.6.2.4.2.6.2.4.2.6.2.4.2.o.2.";
constexpr const char* busy_hats = "5353735353537353535373535353o.53";
constexpr const char* turn_fill = "........X.....3.........X.X.X6X7";
constexpr const char* answer_fill = "........X.....3.........X..3.5X7";
constexpr const char* full_kick = "X...7...X.......X...7...X.....5.";
constexpr const char* full_snare = "....2...X.....3.....2...X...3.5.";
constexpr const char* full_hats = "5.6.o.636.6.o.635.6.o.636.6.o.66";
constexpr const char* closed_hats = "5.6.3.636.6.3.635.6.3.636.6.3.66";
constexpr const char* peak_hats = "5.6.o.6o6.6.o.6o5.6.o.6o6.6.o.o6";
constexpr const char* hook_stabs = "X.....X.....X...X.....X.....X...";

constexpr const char* rolling_bass = "R^R^O^R^R^O^R^5^";
constexpr const char* bouncing_bass = "R.^.O.^.R.^.O.^.";
constexpr const char* tresillo_bass = "R..R..O.R..R..O.";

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

}  // namespace

// The groove with the hook and its echo.
xm_pattern hook(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : break_snare);
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_arp(p, chords, arp_triad, 22, 22);
    write_pad(p, chords, 30, 30);
    write_breath(p, chord_channel, string_pad, 24, 34);
    write_phrase(p, lead_channel, lead_synth, melody, 44);
    write_echo(p, melody, 6, 18);
    return p;
}

// The hook again, with the bell's counter-melody in place of the echo.
xm_pattern hook_answer(const chord_pair& chords, const char* melody, const char* counter, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : answer_fill);
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_arp(p, chords, arp_rise, 20, 20);
    write_pad(p, chords, 30, 30);
    write_breath(p, chord_channel, string_pad, 26, 36);
    write_phrase(p, lead_channel, lead_synth, melody, 44);
    write_melody(p, colour_channel, glass_bell, counter, 36);
    return p;
}

// The second theme: lead and bell in unison over a tresillo bass and busy hats.
xm_pattern theme(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? answer_fill : break_snare, busy_hats, 48);
    write_bass(p, chords, tresillo_bass, scale_to_groove(56));
    write_arp(p, chords, arp_rise, 20, 20);
    write_pad(p, chords, 34, 34);
    write_breath(p, chord_channel, string_pad, 28, 40);
    write_phrase(p, lead_channel, lead_synth, melody, 40);
    write_melody(p, colour_channel, glass_bell, melody, 26);
    return p;
}

// The second theme's reprise under the roll-down: the bell an octave above the lead, stabs on
// the hook's rhythm, four to the floor with open hats and the rolling bass.
xm_pattern theme_reprise(const chord_pair& chords, const char* melody, bool turning)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X.......X...5...", scale_to_groove(64));
    write_hits(p, snare_channel, snare_drum, drum_note, turning ? turn_fill : "........X.......2.......X.....3.",
               scale_to_groove(64));
    write_hats(p, "..4.o...4.o...4.o...4.o...4.o.6.", scale_to_groove(64));
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_stabs(p, chords, hook_stabs, scale_to_groove(56));
    write_phrase(p, lead_channel, lead_synth, melody, 42);
    write_melody(p, colour_channel, glass_bell, melody, 30, 12);
    return p;
}

// A break without a lead: kick and open hats, the arpeggio up front, a bouncing bass and
// the pad breathing deep; turning, it ends on a snare fill.
xm_pattern open_break(const chord_pair& chords, bool turning)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X.......X.....5.", scale_to_groove(60));
    if (turning)
        write_hits(p, snare_channel, snare_drum, drum_note, "........................X.X.X6X7", scale_to_groove(64));
    write_hats(p, "..5...o...5...o...5...o...5...o6", scale_to_groove(64));
    write_bass(p, chords, bouncing_bass, scale_to_groove(60));
    write_arp(p, chords, arp_wave, 36, 40);
    write_pad(p, chords, 34, 34);
    write_breath(p, chord_channel, string_pad, 22, 44);
    return p;
}

// Call and answer: the lead sings the first half of the bar, the bell answers in the
// second, over a tresillo bass.
xm_pattern call_and_answer(const chord_pair& chords, const char* call, const char* answer, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : break_snare, "4.2.6.2o4.2.6.2.4.2.6.2o4.2.o.2.");
    write_bass(p, chords, tresillo_bass, scale_to_groove(56));
    write_arp(p, chords, arp_wave, 18, 24);
    write_pad(p, chords, 30, 30);
    write_breath(p, chord_channel, string_pad, 24, 36);
    write_phrase(p, lead_channel, lead_synth, call, 46);
    write_melody(p, colour_channel, glass_bell, answer, 40);
    return p;
}

// Accents again for the flashing picture, now with the bell's hook over them.
xm_pattern flash_accent(const chord_pair& chords, const char* bell, bool turning)
{
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, "X.......X.......X.......X...5.7.", scale_to_groove(64));
    write_hits(p, snare_channel, snare_drum, drum_note, turning ? turn_fill : "........X...............X.....3.",
               scale_to_groove(64));
    write_hats(p, "2.2.6.2o2.2.6.2o2.2.6.2o2.2.6.2o", scale_to_groove(64));
    write_bass(p, chords, "R.^.O.^.R.^.O.5.", scale_to_groove(56));
    write_stabs(p, chords, "9.......9.....5.9.......9.....5.", 56);
    write_melody(p, colour_channel, glass_bell, bell, 40);
    write_pad(p, chords, 22, 22);
    write_breath(p, chord_channel, string_pad, 18, 28);
    return p;
}

// Instrumental: stabs, a featured arpeggio and the bell's answers.
xm_pattern instrumental(const chord_pair& chords, const char* bell, bool turning)
{
    xm_pattern p = blank();
    write_breakbeat(p, turning ? turn_fill : "........X.....3...2.....X..3..3.");
    write_bass(p, chords, rolling_bass, scale_to_groove(56));
    write_arp(p, chords, arp_wave, 32, 32);
    write_stabs(p, chords, "....7.......7.......7.......7.5.", scale_to_groove(56));
    write_melody(p, colour_channel, glass_bell, bell, 42);
    return p;
}

// Climax: the hook an octave up with a second voice below, stabs on its rhythm, the kick on
// every beat and the breakbeat's pushes. It builds from bar to bar: each stage brings the
// band up, the hats open from stage 1 and run in sixteenths at the peak.
xm_pattern climax(const climax_bar& bar)
{
    struct levels {
        int drums, stabs, arp, bass, lead, under;
    };
    static const levels by_stage[] = {
        {54, 46, 24, 54, 56, 40}, {56, 50, 26, 56, 56, 42}, {58, 54, 28, 58, 58, 44},
        {60, 56, 34, 60, 62, 50}, {60, 56, 38, 60, 64, 56},
    };
    const levels& l = by_stage[bar.stage];
    xm_pattern p = blank();
    write_hits(p, kick_channel, kick_drum, drum_note, full_kick, l.drums);
    write_hits(p, snare_channel, snare_drum, drum_note, bar.ending ? "....2...X.....3.....2...X......." : full_snare,
               l.drums);
    if (bar.ending)
        write_roll(p, bar.ending == 2 ? 32 : 48, 64, 36, 64);
    if (bar.crash)
        write_crash(p, snare_channel, 0, 60);
    write_hats(p, bar.stage == 0 ? closed_hats : bar.stage < 4 ? full_hats : peak_hats, l.drums);
    write_bass(p, bar.chords, rolling_bass, l.bass);
    write_arp(p, bar.chords, arp_wave, l.arp, l.arp);
    write_stabs(p, bar.chords, hook_stabs, l.stabs);
    write_phrase(p, lead_channel, lead_synth, bar.melody, l.lead);
    write_phrase(p, colour_channel, lead_synth, bar.under, l.under);
    return p;
}
