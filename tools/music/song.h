// The composition: the module's 21 patterns and its order list of 202 positions.
#pragma once

#include "xm_writer.h"

#include <vector>

constexpr int song_length = 202;

// The patterns by what they play, in the module's numbering.
enum class pattern : uint8_t {
    intro_swell,         // impact, pad swell, the bell previews the hook
    intro_arps,          // the arpeggio fades in over a heartbeat kick
    bell_beat,           // the bell's hook over a soft four to the floor
    intro_build,         // snare roll and rising sweep
    accent_home,         // a stab and a kick on every beat
    accent_away,
    hook_home,           // breakbeat, rolling bass and the lead's hook
    hook_away,
    hook_turn,
    hook_answer,         // the hook with the bell's counter-melody and a new fill
    theme_rise,          // the second theme, lead and bell together
    theme_fall,
    instrumental_home,   // stabs, featured arpeggio, the bell's answers
    instrumental_away,
    drop,                // a tonic chord that rings out, then a slow line over the pad
    breakdown_build,     // the beat comes back with a roll and a sweep
    climax_home,         // the hook an octave up in two voices over the full kit
    climax_away,
    climax_theme,
    climax_turn,
    cadence,             // the turn home, slow and soft, into the ringing tonic
    count,
};
constexpr int song_patterns = static_cast<int>(pattern::count);

std::vector<xm_pattern> make_patterns();
std::vector<uint8_t> make_order();
xm_module make_song();
