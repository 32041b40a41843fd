// The order list. The first sixty positions follow the show: intro, accents, the groove and
// its variations, breakdown, climax and outro, each section four positions long. The rest
// replays the sections in a new order, so a show that runs late still hears a whole song,
// and ends calm so the loop back to the intro is smooth.
#include "instruments.h"
#include "song.h"

#include <cstdlib>
#include <initializer_list>

namespace {

using section = std::initializer_list<int>;

constexpr section intro{0, 1, 2, 3};
constexpr section accents{4, 5, 4, 6};
constexpr section hooks{7, 8, 7, 9};
constexpr section themes{10, 11, 10, 9};
constexpr section instrumentals{12, 13, 12, 6};
constexpr section breakdowns{14, 15, 14, 16};
constexpr section climaxes{17, 18, 17, 19};
// The last climax before the outro ends on G major without a fill, so the calm A minor of
// the outro resolves it instead of answering a roll.
constexpr section last_climaxes{17, 18, 17, 18};
constexpr section climax_themes{10, 11, 10, 19};
constexpr section climax_instrumentals{12, 13, 12, 19};
constexpr section outros{20, 1, 20, 1};
constexpr section wind_down{20, 1, 2, 3};
constexpr section rebuild{2, 1, 2, 3};

// One round of the continuation: about 45 positions of the whole song's material.
void append_round(std::vector<uint8_t>& order, bool themed_climax)
{
    for (const section& s : {accents, hooks, themes, instrumentals, hooks, breakdowns, climaxes,
                             themed_climax ? climax_themes : climax_instrumentals, last_climaxes, outros, rebuild})
        order.insert(order.end(), s.begin(), s.end());
}

}  // namespace

std::vector<uint8_t> make_order()
{
    std::vector<uint8_t> order;
    for (const section& s : {intro, accents, hooks, themes, hooks, instrumentals, accents, themes, hooks,
                             breakdowns, climaxes, climax_instrumentals, last_climaxes, outros, wind_down})
        order.insert(order.end(), s.begin(), s.end());
    append_round(order, true);
    append_round(order, false);
    append_round(order, true);
    for (const section& s : {accents, hooks})
        order.insert(order.end(), s.begin(), s.end());
    order.push_back(20);
    order.push_back(1);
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
