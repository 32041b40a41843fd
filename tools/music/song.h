// The composition: one bar of 64 rows for each position the show plays, and the module's
// order list of 202 positions built from them.
#pragma once

#include "score.h"
#include "xm_writer.h"

#include <vector>

constexpr int song_length = 202;
// Positions 0..56 play in the show: it ends early in position 56, on the last chord's ring.
constexpr int show_positions = 57;

// The chords of the song, in A minor.
constexpr chord_pair home{a_minor, f_major};
constexpr chord_pair away{c_major, g_major};
constexpr chord_pair turn{d_minor, e_major};
constexpr chord_pair theme_first{f_major, g_major};
constexpr chord_pair theme_second{e_minor, a_minor};
// The instrumental's side step off the main cycle, a turn around C: D minor and G, C and A
// minor, then F and E back to the key.
constexpr chord_pair side_first{d_minor, g_major};
constexpr chord_pair side_second{c_major, a_minor};
constexpr chord_pair side_turn{f_major, e_major};
// The climax's lift a tone up, to B minor, and the way home: G, then E leading to A minor.
constexpr chord_pair lifted_home{b_minor, g_major};
constexpr chord_pair lifted_turn{e_minor, fs_major};
constexpr chord_pair way_home{g_major, e_major};

// The bars, by section (patterns.cpp, grooves.cpp).
xm_pattern intro_swell();
xm_pattern intro_arps();
xm_pattern bell_beat(const char* melody, int level);
xm_pattern intro_build();
xm_pattern accent(const chord_pair& chords, bool rising);
xm_pattern accent_build();
xm_pattern hook(const chord_pair& chords, const char* melody, bool turning);
xm_pattern hook_answer(const chord_pair& chords, const char* melody, const char* counter, bool turning);
xm_pattern theme(const chord_pair& chords, const char* melody, bool turning);
xm_pattern theme_reprise(const chord_pair& chords, const char* melody, bool turning);
xm_pattern open_break(const chord_pair& chords, bool turning);
xm_pattern call_and_answer(const chord_pair& chords, const char* call, const char* answer, bool turning);
xm_pattern flash_accent(const chord_pair& chords, const char* bell, bool turning);
xm_pattern instrumental(const chord_pair& chords, const char* bell, bool turning);
xm_pattern drop_ring();
xm_pattern drop_drift();
xm_pattern drop_line();
xm_pattern breakdown_build();
// A bar of the climax: how far it has built (0 at the start .. 4 at the peak), how it ends
// (0 plainly, 1 with a roll, 2 with a longer one) and whether a crash opens it.
struct climax_bar {
    chord_pair chords;
    const char* melody;
    const char* under;
    int stage;
    int ending;
    bool crash;
};
xm_pattern climax(const climax_bar& bar);
xm_pattern outro_arps(const chord_pair& chords, const char* bell);
xm_pattern cadence();
xm_pattern final_chord();
xm_pattern ring_tail();

// A channel a bar leaves unused lets go of whatever an earlier bar left sounding.
xm_pattern release_unused(xm_pattern p);

// The show's bars in order, one for each of positions 0..56.
std::vector<xm_pattern> compose_show();
xm_module make_song();
