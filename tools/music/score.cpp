// Writing music into XM patterns: notes, chords and the layers a pattern is built from.

#include "score.h"

#include "instruments.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns note names, step grids, melodies and riffs into cells of a 64-row XM pattern. The write
// functions work out rows and volumes, then go through put_note or put_volume, which apply the
// instrument's mix level, so callers pass unmixed volumes. The pattern is the only shared state
// and a later write to a cell replaces an earlier one, so order matters: chords go in before
// write_breath, and the layers to be silenced before write_impact or drop_from. The chord changes
// at row 32, the split that the pad, stabs and arpeggio look up here.
chord chord_at(const chord_pair& chords, int row) { return row < 32 ? chords.first : chords.second; }

// Takes a capital letter A to G, an optional '#' and one octave digit, unchecked. "A5" gives 1 +
// 60 + 9 = 70 and "G#5" gives 69.
int parse_note(const char* name)
{
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    int semitone = semitones[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    }
    return 1 + 12 * (name[i] - '0') + semitone;
}

// Climbs at most 11 semitones: A minor from E1 (17) stops at A1 (22). The pitch class must be 0 to
// 11, or the loop never ends.
int place_root(const chord& c, int lowest)
{
    int note = lowest;
    while ((note - 1) % 12 != c.pitch_class)
        ++note;
    return note;
}

namespace {

// The mixing desk: each instrument's level, applied to every volume written for it, so the
// parts can be written at musical volumes and balanced here (64 = as written).
int mix_level(int instrument)
{
    // Indexed by instrument number from 1; entry 0 stands for no instrument. A new instrument
    // needs an entry here.
    static const int levels[] = {64, /*kick*/ 56, /*snare*/ 56, /*hats*/ 80, /*bass*/ 36, /*lead*/ 60,
                                 /*pad*/ 64, /*arp*/ 56, /*stab*/ 64, /*cymbal*/ 64, /*bell*/ 64};
    return levels[instrument];
}

uint8_t volume_byte(int instrument, int volume)
{
    int v = volume * mix_level(instrument) / 64;
    // The clamp matters for instruments mixed above 64: a full hat gives 64 * 80 / 64 = 80 and is
    // held to 64.
    v = v > 64 ? 64 : v < 0 ? 0 : v;
    // Set-volume commands run from 0x10 to 0x50, so silence is 0x10, while a zero byte means no
    // command at all.
    return static_cast<uint8_t>(0x10 + v);
}

}  // namespace

void put_note(xm_pattern& p, int row, int channel, int note, int instrument, int volume)
{
    xm_cell& cell = p.cells[static_cast<size_t>(row) * channel_count + channel];
    cell.note = static_cast<uint8_t>(note);
    // A release carries neither instrument nor volume, whatever the caller passed.
    cell.instrument = static_cast<uint8_t>(note == key_off ? 0 : instrument);
    cell.volume = volume < 0 || note == key_off ? 0 : volume_byte(instrument, volume);
}

void put_volume(xm_pattern& p, int row, int channel, int instrument, int volume)
{
    // Note and instrument in the cell stay as they are, so on a row that starts a note this
    // replaces its starting volume. The instrument argument only picks the mix level.
    p.cells[static_cast<size_t>(row) * channel_count + channel].volume = volume_byte(instrument, volume);
}

namespace {

int grid_step(const char* grid)
{
    // The grid must divide the 64 rows evenly: 16 characters step 4 rows, 32 step 2 and 64 step 1.
    const size_t length = std::strlen(grid);
    if (length != 16 && length != 32 && length != 64)
        std::abort();
    return pattern_rows / static_cast<int>(length);
}

bool is_hit(char c) { return (c >= '1' && c <= '9') || c == 'X'; }

// '1'..'9' rise to full volume; 'X' is full volume too, easier to spot in a grid.
int digit_volume(char c) { return c == 'X' ? 64 : ((c - '0') * 64 + 4) / 9; }

// Dividing by 63 makes the last row land exactly on the end volume.
int ramp(int start, int end, int row) { return start + (end - start) * row / (pattern_rows - 1); }

}  // namespace

void write_hits(xm_pattern& p, int channel, int instrument, int note, const char* grid, int gain)
{
    const int step = grid_step(grid);
    for (int i = 0; grid[i]; ++i)
        if (is_hit(grid[i]))
            put_note(p, i * step, channel, note, instrument, digit_volume(grid[i]) * gain / 64);
}

void write_hats(xm_pattern& p, const char* grid, int gain)
{
    // The closed hats skip 'o', which is no hit, and the second pass fills those steps. Both share
    // one channel, so the next closed hat cuts an open one short.
    write_hits(p, hat_channel, hi_hats, drum_note, grid, gain);
    const int step = grid_step(grid);
    for (int i = 0; grid[i]; ++i)
        if (grid[i] == 'o')
            put_note(p, i * step, hat_channel, open_hat_note, hi_hats, 48 * gain / 64);
}

void write_roll(xm_pattern& p, int from_row, int to_row, int start_volume, int end_volume)
{
    const int span = to_row - from_row;
    for (int row = from_row; row < to_row;) {
        const int done = row - from_row;
        const int volume = start_volume + (end_volume - start_volume) * done / span;
        put_note(p, row, snare_channel, drum_note, snare_drum, volume);
        // Over rows 32 to 64 the hits fall every 4 rows up to 44, every 2 from 48 to 54, then on
        // each row from 56.
        row += done < span / 2 ? 4 : done < 3 * span / 4 ? 2 : 1;
    }
}

void write_crash(xm_pattern& p, int channel, int row, int volume)
{
    put_note(p, row, channel, crash_note, cymbal_fx, volume);
}

void write_impact(xm_pattern& p, int row, int crash_channel, int volume)
{
    for (int r = row + 1; r < row + 16 && r < pattern_rows; ++r) {
        xm_cell& kick = p.cells[static_cast<size_t>(r) * channel_count + kick_channel];
        // Only kicks already in the pattern are cleared; one written afterwards would sound over
        // the boom.
        if (kick.instrument == kick_drum)
            kick = xm_cell{};
    }
    put_note(p, row, kick_channel, impact_note, kick_drum, volume);
    write_crash(p, crash_channel, row, volume);
}

void drop_from(xm_pattern& p, int row)
{
    for (int r = row; r < pattern_rows; ++r)
        for (int channel : {kick_channel, snare_channel, hat_channel, bass_channel, arp_channel})
            p.cells[static_cast<size_t>(r) * channel_count + channel] = xm_cell{};
    // The releases must follow the clearing, which would erase them. Drum hits already sounding
    // are left to ring out.
    put_note(p, row, bass_channel, key_off, bass_synth);
    put_note(p, row, arp_channel, key_off, chip_arp);
}

void write_riser(xm_pattern& p, int from_row, int to_row, int step, int start_volume, int end_volume)
{
    const int span = to_row - from_row;
    int note = parse_note("A5");
    // One semitone a step: rows 16 to 64 in steps of 4 give 12 notes, A5 up to G#6. The last row
    // is kept free for the release.
    for (int row = from_row; row < to_row - 1; row += step, ++note)
        put_note(p, row, colour_channel, note, cymbal_fx,
                 start_volume + (end_volume - start_volume) * (row - from_row) / span);
    // The sweep loops until released: it fades out over the next downbeat.
    put_note(p, to_row - 1, colour_channel, key_off, cymbal_fx);
}

void write_ring(xm_pattern& p, int row, int until_row, int channel, int note, int instrument, int volume)
{
    put_note(p, row, channel, note, instrument, volume);
    for (int r = row + 2; r < until_row; r += 2) {
        // Rounding down takes off at least 1 each time, so even a quiet ring reaches zero: 22, 20,
        // 18, 16, 15.
        volume = volume * 15 / 16;
        put_volume(p, r, channel, instrument, volume);
    }
    // A ring lasting to the pattern's end gets no release here and sounds on into the next
    // pattern.
    if (until_row < pattern_rows)
        put_note(p, until_row, channel, key_off, instrument);
}

void write_melody(xm_pattern& p, int channel, int instrument, const char* melody, int volume, int transpose,
                  int unit)
{
    int row = 0;
    const char* at = melody;
    while (*at) {
        while (*at == ' ' || *at == '|')
            ++at;
        if (!*at)
            break;
        // Every name, '-' and '^' included, needs its colon and length.
        const char* colon = std::strchr(at, ':');
        const std::string name(at, colon);
        const int units = std::atoi(colon + 1);
        if (name == "^")
            put_note(p, row, channel, key_off, instrument);
        else if (name != "-")
            put_note(p, row, channel, parse_note(name.c_str()) + transpose, instrument, volume);
        // Sixteen units of 4 rows fill the pattern: "A5:3 G5:3 E5:2" starts its notes on rows 0,
        // 12 and 24.
        row += units * unit;
        at = colon + 1;
        while (*at >= '0' && *at <= '9')
            ++at;
    }
    if (row > pattern_rows)
        std::abort();
}

namespace {

struct melody_note {
    int row;
    int rows;
    int note;   // 0 for a hold, key_off for a release
};

// Reads the same text as write_melody but keeps each note's length, which write_phrase needs for
// its swells. A hold is an entry of its own and does not lengthen the note before it.
std::vector<melody_note> parse_melody(const char* melody, int transpose, int unit)
{
    std::vector<melody_note> notes;
    int row = 0;
    const char* at = melody;
    while (*at) {
        while (*at == ' ' || *at == '|')
            ++at;
        if (!*at)
            break;
        const char* colon = std::strchr(at, ':');
        const std::string name(at, colon);
        const int units = std::atoi(colon + 1);
        const int note = name == "^" ? key_off : name == "-" ? 0 : parse_note(name.c_str()) + transpose;
        notes.push_back({row, units * unit, note});
        row += units * unit;
        at = colon + 1;
        while (*at >= '0' && *at <= '9')
            ++at;
    }
    if (row > pattern_rows)
        std::abort();
    return notes;
}

}  // namespace

void write_phrase(xm_pattern& p, int channel, int instrument, const char* melody, int volume, int transpose,
                  int unit)
{
    // Zero means there is no note to leap from, at the start or after a release, so the next note
    // is not scooped.
    int previous = 0;
    for (const melody_note& n : parse_melody(melody, transpose, unit)) {
        if (n.note == 0)
            continue;
        if (n.note == key_off) {
            put_note(p, n.row, channel, key_off, instrument);
            previous = 0;
            continue;
        }
        const int v = n.row % 16 == 0 ? volume + volume / 8 : volume;
        int start = n.row;
        // The scoop takes the note's own row and pushes the note one row later. In "D5:4 F5:2" F5
        // is due on row 16 and 3 semitones up, so D#5 sounds on 16 and F5 on 17.
        if (n.rows >= 8 && previous && n.note - previous >= 3 && n.row + 1 < pattern_rows) {
            put_note(p, n.row, channel, n.note - 2, instrument, v * 3 / 4);
            start = n.row + 1;
        }
        put_note(p, start, channel, n.note, instrument, v);
        // Held notes: a swell after the attack, then a fall to two thirds by their end.
        if (n.rows >= 8) {
            const int end = std::min(n.row + n.rows, pattern_rows);
            put_volume(p, start + 2, channel, instrument, v + v / 10);
            // With v = 33 over rows 0 to 16, the swell reaches 36 on row 2 and has fallen to 25 by
            // row 14.
            for (int r = start + 4; r < end; r += 2)
                put_volume(p, r, channel, instrument, v + v / 10 - (v * 4 / 10) * (r - start - 2) / (end - start - 2));
        }
        previous = n.note;
    }
}

void write_breath(xm_pattern& p, int channel, int instrument, int low, int high)
{
    // The last step stops short of low because the next half starts there: 30 to 42 runs 30, 34,
    // 39, 42, 42, 39, 36, 33.
    static const int shape[8] = {0, 3, 6, 8, 8, 6, 4, 2};   // eighths of the way from low to high
    for (int row = 0; row < pattern_rows; row += 4) {
        put_volume(p, row, channel, instrument, low + (high - low) * shape[(row % 32) / 4] / 8);
    }
}

void write_bass(xm_pattern& p, const chord_pair& chords, const char* riff, int volume)
{
    if (std::strlen(riff) != 16)
        std::abort();
    // Each half plays the whole riff from its own chord's root, placed between E1 and D#2.
    for (int half = 0; half < 2; ++half) {
        const chord c = half ? chords.second : chords.first;
        const int root = place_root(c, parse_note("E1"));
        for (int i = 0; i < 16; ++i) {
            const int row = half * 32 + i * 2;
            const char ch = riff[i];
            const bool soft = ch >= 'a' && ch <= 'z';
            // Only 'r' and 'o' have a soft form; other lower-case letters write nothing.
            const int v = soft ? volume * 5 / 8 : volume;
            switch (ch) {
            case 'R': case 'r': put_note(p, row, bass_channel, root, bass_synth, v); break;
            case 'O': case 'o': put_note(p, row, bass_channel, root + 12, bass_synth, v); break;
            case '5': put_note(p, row, bass_channel, root + 7, bass_synth, v); break;
            case '3': put_note(p, row, bass_channel, root + (c.minor ? 3 : 4), bass_synth, v); break;
            case '^': put_note(p, row, bass_channel, key_off, bass_synth); break;
            default: break;
            }
        }
    }
}

void write_pad(xm_pattern& p, const chord_pair& chords, int start_volume, int end_volume)
{
    for (int row = 0; row < pattern_rows; row += 4) {
        const int v = ramp(start_volume, end_volume, row);
        if (row % 32 == 0) {
            const chord c = chord_at(chords, row);
            put_note(p, row, chord_channel, chord_note(place_root(c, parse_note("E3")), c.minor), string_pad, v);
        } else if (start_volume != end_volume) {
            // A level pad needs no more than its two notes, so volumes are written only when they
            // change.
            put_volume(p, row, chord_channel, string_pad, v);
        }
    }
}

void write_stabs(xm_pattern& p, const chord_pair& chords, const char* grid, int gain)
{
    const int step = grid_step(grid);
    for (int i = 0; grid[i]; ++i)
        if (is_hit(grid[i])) {
            // Looked up by row, not by character. Stabs share the pad's channel and replace it,
            // with roots placed an octave higher.
            const chord c = chord_at(chords, i * step);
            put_note(p, i * step, chord_channel, chord_note(place_root(c, parse_note("E4")), c.minor), chord_stab,
                     digit_volume(grid[i]) * gain / 64);
        }
}

void write_arp(xm_pattern& p, const chord_pair& chords, arp_style style, int start_volume, int end_volume)
{
    static const int triad[] = {0, 1, 2};
    static const int rise[] = {0, 1, 2, 3};
    // The top and bottom tones appear once, so the figure loops without repeating a note.
    static const int wave[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    const int* steps = style == arp_triad ? triad : style == arp_rise ? rise : wave;
    const int count = style == arp_triad ? 3 : style == arp_rise ? 4 : 10;
    for (int row = 0; row < pattern_rows; ++row) {
        const chord c = chord_at(chords, row);
        const int third = c.minor ? 3 : 4;
        // Chord tones up to the fifth above the octave: root, third, fifth, octave, ...
        const int tones[6] = {0, third, 7, 12, 12 + third, 19};
        const int root = place_root(c, parse_note("E4"));
        // Every fourth row gets an accent of 6 on top of the ramp.
        const int v = ramp(start_volume, end_volume, row) + (row % 4 == 0 ? 6 : 0);
        // Restarting at row 32 puts the new chord's root first; 32 % 3 = 2 would otherwise open a
        // triad on its fifth.
        put_note(p, row, arp_channel, root + tones[steps[(row % 32) % count]], chip_arp, v);
    }
}
