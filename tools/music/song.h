// The composition: the module's 21 patterns and its order list of 202 positions.
#pragma once

#include "xm_writer.h"

#include <vector>

constexpr int song_length = 202;

// The patterns by what they play, in the module's numbering.
enum class pattern : uint8_t {
    intro_swell,         // impact, pad swell, the bell previews the hook
    intro_arps,          // the arpeggio fades in over a heartbeat kick
    intro_beat,          // four to the floor arrives
    intro_build,         // snare roll and rising sweep
    accent_home,         // a stab and a kick on every beat
    accent_away,
    accent_turn,
    hook_home,           // breakbeat, rolling bass and the lead's hook
    hook_away,
    hook_turn,
    theme_rise,          // the second theme, lead and bell together
    theme_fall,
    instrumental_home,   // stabs, featured arpeggio, the bell's answers
    instrumental_away,
    breakdown_home,      // no drums: pad, slow line, bell
    breakdown_away,
    breakdown_build,
    climax_home,         // the hook with everything
    climax_away,
    climax_turn,
    outro,               // the bell's hook over a soft beat
    count,
};
constexpr int song_patterns = static_cast<int>(pattern::count);

std::vector<xm_pattern> make_patterns();
std::vector<uint8_t> make_order();
xm_module make_song();
