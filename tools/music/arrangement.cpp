// The order list. Positions 0..56 follow the parts as the show plays them (the start
// positions its log reports): the intro under the logo and the fade-in, accents under the
// smear, the groove and its variations under the plasmas, the fire and the pictures, the
// drop under the double mosaic, the climax under the morph and the zoom, the outro under the
// credits, and the tonic chord at 56, on whose ring the show ends. Every run of four
// positions plays once there. The rest replays the song for a show that runs late, and
// ends on the cadence that the intro's A minor resolves when the song loops.
#include "instruments.h"
#include "song.h"

#include <cstdlib>
#include <initializer_list>

namespace {

using section = std::initializer_list<pattern>;
using enum pattern;

constexpr section intro{intro_swell, intro_arps, bell_beat, intro_build};
constexpr section accents{accent_home, accent_away, accent_home, intro_build};
constexpr section accents_turning{accent_home, accent_away, accent_home, hook_turn};
constexpr section hooks{hook_home, hook_away, hook_home, hook_turn};
constexpr section hooks_answered{hook_home, hook_away, hook_answer, hook_turn};
constexpr section hooks_answer_first{hook_answer, hook_away, hook_home, hook_turn};
constexpr section themes{theme_rise, theme_fall, theme_rise, hook_turn};
constexpr section theme_close{theme_rise, theme_fall};
constexpr section instrumentals{instrumental_home, instrumental_away, instrumental_home, hook_turn};
constexpr section breakdown{drop, intro_arps, drop, breakdown_build};
constexpr section climaxes{climax_home, climax_away, climax_home, climax_turn};
constexpr section climax_themes{climax_theme, climax_away, climax_theme, climax_turn};
constexpr section climax_peak{climax_home, climax_away};
constexpr section outro{bell_beat, intro_arps, bell_beat, intro_arps, intro_swell, cadence};
constexpr section long_outro{bell_beat, intro_arps, bell_beat, intro_arps, bell_beat, intro_arps, intro_swell, cadence};
constexpr section rebuild{drop, intro_arps, bell_beat, intro_build};

void append(std::vector<uint8_t>& order, std::initializer_list<section> sections)
{
    for (const section& s : sections)
        for (pattern p : s)
            order.push_back(static_cast<uint8_t>(p));
}

// One round of the continuation, 48 positions from the drop to the cadence.
void append_round(std::vector<uint8_t>& order, bool themes_first, section ending)
{
    append(order, {rebuild, accents});
    if (themes_first)
        append(order, {themes, hooks, instrumentals, hooks_answered});
    else
        append(order, {hooks, instrumentals, themes, hooks_answer_first});
    append(order, {accents_turning, breakdown, climaxes, climax_themes, climax_peak, ending});
}

}  // namespace

std::vector<uint8_t> make_order()
{
    std::vector<uint8_t> order;
    // Positions 0..55, the show itself; the part each section sits under in the comments.
    append(order, {intro,                // 0..3: logo slide, picture fade-in
                   accents,              // 4..7: smear
                   hooks,                // 8..11: mosaic plasma
                   themes,               // 12..15: spark fire
                   hooks_answered,       // 16..19: plasma with the bouncing ball
                   {accent_home, accent_away},   // 20..21: random dissolve
                   hooks_answer_first,   // 22..25: orbiting trails
                   accents_turning,      // 26..29: flashing picture
                   instrumentals,        // 30..33: banded plasma
                   theme_close,          // 34..35: roll-down
                   breakdown,            // 36..39: double mosaic
                   climaxes,             // 40..43: morph
                   climax_themes,        // 44..47: morph, then the zoom
                   climax_peak,          // 48..49: zoom
                   outro});              // 50..55: credits, the final blur from 55
    // Position 56, the show's last, and 57..201 for a show that runs late.
    append_round(order, false, outro);
    append_round(order, true, outro);
    append_round(order, false, long_outro);
    if (order.size() != song_length)
        std::abort();
    return order;
}

xm_module make_song()
{
    xm_module module;
    module.name = "QUOBIND";
    module.channels = 8;
    module.restart_position = 0;
    module.flags = 1;
    module.speed = 2;
    module.tempo = 125;
    module.order = make_order();
    module.patterns = make_patterns();
    module.instruments = make_instruments();
    return module;
}
