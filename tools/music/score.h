// Writing music into XM patterns: notes, chords and the layers a pattern is built from.
#pragma once

#include "xm_writer.h"

// The eight channels and what plays on each.
enum channel_index {
    kick_channel,
    snare_channel,   // snare, and the crash on the first row of a phrase
    hat_channel,
    bass_channel,
    arp_channel,
    lead_channel,
    chord_channel,   // pad or stab
    colour_channel,  // bell, riser or crash
    channel_count,
};

constexpr int pattern_rows = 64;
constexpr int key_off = 97;

// A triad by pitch class (0 = C .. 11 = B) and quality.
struct chord {
    int pitch_class;
    bool minor;
};

constexpr chord a_minor{9, true};
constexpr chord b_minor{11, true};
constexpr chord d_minor{2, true};
constexpr chord e_minor{4, true};
constexpr chord c_major{0, false};
constexpr chord e_major{4, false};
constexpr chord f_major{5, false};
constexpr chord fs_major{6, false};
constexpr chord g_major{7, false};

// Every pattern holds two chords: the first on rows 0..31, the second on rows 32..63.
struct chord_pair {
    chord first;
    chord second;
};
chord chord_at(const chord_pair& chords, int row);

// XM note number (1 = C-0) of a name such as "A5" or "G#4".
int parse_note(const char* name);
// The lowest note at or above `lowest` with the chord's root pitch class.
int place_root(const chord& c, int lowest);

// Writes a note (or key_off) and its volume, balanced by the instrument's mix level; a
// volume of -1 leaves the sample's own. put_volume changes the volume of a sounding note.
void put_note(xm_pattern& p, int row, int channel, int note, int instrument, int volume = -1);
void put_volume(xm_pattern& p, int row, int channel, int instrument, int volume);

// A step grid of 16, 32 or 64 characters over the pattern: '.' nothing, '1'..'9' a hit of
// rising volume, 'X' a full one; volumes are scaled by gain/64.
void write_hits(xm_pattern& p, int channel, int instrument, int note, const char* grid, int gain = 64);
// Hats: digits are closed hats, 'o' an open one.
void write_hats(xm_pattern& p, const char* grid, int gain = 64);
// A roll that speeds up from every 4 rows to every row, growing from one volume to another.
void write_roll(xm_pattern& p, int from_row, int to_row, int start_volume, int end_volume);
void write_crash(xm_pattern& p, int channel, int row, int volume);
// A crash and the impact together, as a white flash lands: the impact on the kick channel in
// place of the kick, which keeps silent for the rest of the beat so the boom rings out.
void write_impact(xm_pattern& p, int row, int crash_channel, int volume);
// A drop: from `row` to the bar's end the drums, the bass and the arpeggio stop, the bass and
// the arpeggio released, leaving the chords and the lines alone before the next downbeat.
void drop_from(xm_pattern& p, int row);
// Rising notes of the noise sweep, one a step, crescendo.
void write_riser(xm_pattern& p, int from_row, int to_row, int step, int start_volume, int end_volume);

// A note that rings from `row` and dies away: its volume falls by a sixteenth every two rows
// until `until_row`, where the note is released.
void write_ring(xm_pattern& p, int row, int until_row, int channel, int note, int instrument, int volume);

// A melody: notes with lengths in units of `unit` rows, "A5:3 G5:3 -:2 ^:1" ('-' holds,
// '^' releases the note). Volume applies to every note; transpose in semitones.
void write_melody(xm_pattern& p, int channel, int instrument, const char* melody, int volume,
                  int transpose = 0, int unit = 4);

// The same melody played as a player breathes it: notes on a beat a little louder, held
// notes swelling after their attack and dying away towards their end through the volume
// column, and a long note reached by a leap up scooped into from a tone below, one row
// early. No effect command: only notes and set-volumes.
void write_phrase(xm_pattern& p, int channel, int instrument, const char* melody, int volume,
                  int transpose = 0, int unit = 4);

// A held chord breathing: the channel's volume rises from `low` to `high` and falls back
// over each half of the pattern, set every four rows, under notes already written there.
void write_breath(xm_pattern& p, int channel, int instrument, int low, int high);

// A bass riff of 16 characters per chord, two rows a character: R root, O octave, 5 fifth,
// 3 third, ^ release, '.' nothing; lower case plays softer.
void write_bass(xm_pattern& p, const chord_pair& chords, const char* riff, int volume);

// A pad chord on rows 0 and 32, its volume moving from start to end over the pattern.
void write_pad(xm_pattern& p, const chord_pair& chords, int start_volume, int end_volume);
// Chord stabs on a step grid like write_hits.
void write_stabs(xm_pattern& p, const chord_pair& chords, const char* grid, int gain = 64);

enum arp_style {
    arp_triad,    // root, third, fifth, one a row
    arp_rise,     // root, third, fifth, octave
    arp_wave,     // up and down through an octave and a half
};
// Chip arpeggio of the chords, one note a row, its volume moving from start to end.
void write_arp(xm_pattern& p, const chord_pair& chords, arp_style style, int start_volume, int end_volume);
