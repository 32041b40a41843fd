// The order list. The first sixty positions follow the show: intro, accents, the groove and
// its variations, breakdown, climax and outro, each section four positions long. The rest
// replays the sections in a new order, so a show that runs late still hears a whole song,
// and ends calm so the loop back to the intro is smooth.
#include "instruments.h"
#include "song.h"

#include <cstdlib>
#include <initializer_list>

namespace {

using section = std::initializer_list<pattern>;
using enum pattern;

constexpr section intro{intro_swell, intro_arps, intro_beat, intro_build};
constexpr section accents{accent_home, accent_away, accent_home, accent_turn};
constexpr section hooks{hook_home, hook_away, hook_home, hook_turn};
constexpr section themes{theme_rise, theme_fall, theme_rise, hook_turn};
constexpr section instrumentals{instrumental_home, instrumental_away, instrumental_home, accent_turn};
constexpr section breakdowns{breakdown_home, breakdown_away, breakdown_home, breakdown_build};
constexpr section climaxes{climax_home, climax_away, climax_home, climax_turn};
// The last climax before the outro ends on G major without a fill, so the calm A minor of
// the outro resolves it instead of answering a roll.
constexpr section last_climaxes{climax_home, climax_away, climax_home, climax_away};
constexpr section climax_themes{theme_rise, theme_fall, theme_rise, climax_turn};
constexpr section climax_instrumentals{instrumental_home, instrumental_away, instrumental_home, climax_turn};
constexpr section outros{outro, intro_arps, outro, intro_arps};
constexpr section wind_down{outro, intro_arps, intro_beat, intro_build};
constexpr section rebuild{intro_beat, intro_arps, intro_beat, intro_build};

void append(std::vector<uint8_t>& order, std::initializer_list<section> sections)
{
    for (const section& s : sections)
        for (pattern p : s)
            order.push_back(static_cast<uint8_t>(p));
}

// One round of the continuation: 44 positions of the whole song's material.
void append_round(std::vector<uint8_t>& order, bool themed_climax)
{
    append(order, {accents, hooks, themes, instrumentals, hooks, breakdowns, climaxes,
                   themed_climax ? climax_themes : climax_instrumentals, last_climaxes, outros, rebuild});
}

}  // namespace

std::vector<uint8_t> make_order()
{
    std::vector<uint8_t> order;
    // Positions 0..59, the show itself.
    append(order, {intro, accents, hooks, themes, hooks, instrumentals, accents, themes, hooks, breakdowns,
                   climaxes, climax_instrumentals, last_climaxes, outros, wind_down});
    // Positions 60..201, for a show that runs late.
    append_round(order, true);
    append_round(order, false);
    append_round(order, true);
    append(order, {accents, hooks, {outro, intro_arps}});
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
