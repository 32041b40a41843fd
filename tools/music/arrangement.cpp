// The arrangement: one bar for each position of the show, lined up with the parts as the
// show plays them (the start positions its log reports). A phrase of four bars runs A B A T;
// its A comes back unchanged at most once, and every section brings its own band, so that
// few of the bars the show plays are bars it has already played. The module's patterns are
// the distinct bars; the order list plays the show's 57 and, for a show that runs late,
// plays them again from the intro.
#include "instruments.h"
#include "song.h"

#include <cstdlib>

namespace {

// The hook: call, answer and the turn home, each with a second ending.
constexpr const char* hook_home = "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2";
constexpr const char* hook_home_up = "A5:3 G5:3 E5:2 F5:3 G5:3 A5:2";
constexpr const char* hook_away = "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2";
constexpr const char* hook_away_up = "C5:2 E5:2 G5:3 A5:1 B5:2 C6:2 D6:2 B5:2";
constexpr const char* hook_turn = "D5:2 F5:2 A5:3 G5:1 G#5:3 B5:3 G#5:2";
constexpr const char* hook_turn_high = "F5:2 A5:2 D6:3 C6:1 B5:3 G#5:3 E5:2";
// The bell's counter-melodies: between the hook's notes, a sixth or a tenth above them.
constexpr const char* counter_home = "-:2 E6:3 D6:1 C6:2 A6:3 G6:3 A6:2";
constexpr const char* counter_away = "-:2 G6:3 E6:1 E6:2 D6:3 D6:3 B5:2";
constexpr const char* counter_turn = "-:2 A6:3 F6:1 D6:2 B5:3 E6:3 G#6:2";
// The second theme, broader.
constexpr const char* theme_rise = "C6:4 A5:2 C6:2 D6:4 B5:2 G5:2";
constexpr const char* theme_rise_on = "C6:4 A5:2 F5:2 D6:4 E6:2 D6:2";
constexpr const char* theme_fall = "B5:4 G5:2 E5:2 A5:8";
constexpr const char* theme_turn = "D6:4 C6:2 A5:2 B5:4 G#5:2 E5:2";
// Call and answer.
constexpr const char* call_home = "A5:3 G5:3 E5:2 ^:8";
constexpr const char* answer_home = "-:8 E6:2 D6:2 C6:2 A5:2";
constexpr const char* call_away = "C5:2 E5:2 G5:3 A5:1 ^:8";
constexpr const char* answer_away = "-:8 B5:2 A5:2 G5:2 D6:2";
constexpr const char* call_turn = "D5:2 F5:2 A5:3 G5:1 ^:8";
constexpr const char* answer_turn = "-:8 G#5:2 B5:2 D6:2 E6:2";
// The bell over the accents and in the instrumental.
constexpr const char* bell_hook_home = "A6:3 G6:3 E6:2 F6:3 E6:3 C6:2";
constexpr const char* bell_hook_away = "C6:2 E6:2 G6:3 A6:1 B6:3 A6:3 G6:2";
constexpr const char* bell_hook_turn = "D6:2 F6:2 A6:3 G6:1 G#6:3 B6:3 G#6:2";
constexpr const char* bell_home = "-:2 E6:1 D6:1 C6:2 A5:2 -:2 F6:1 E6:1 C6:2 A5:2";
// The bell's answers over the instrumental's side step.
constexpr const char* bell_side_first = "-:2 F6:1 E6:1 D6:2 A5:2 -:2 D6:1 C6:1 B5:2 G5:2";
constexpr const char* bell_side_second = "-:2 G6:1 F6:1 E6:2 C6:2 -:2 E6:1 D6:1 C6:2 A5:2";
constexpr const char* bell_side_again = "-:2 A6:1 G6:1 F6:2 D6:2 -:2 G6:1 F6:1 D6:2 B5:2";
constexpr const char* bell_side_turn = "-:2 A6:1 G6:1 F6:2 C6:2 -:2 E6:1 D6:1 B5:2 G#5:2";
// The climax: the hook an octave up over a second voice a sixth below it; the theme a third
// up over the theme itself.
constexpr const char* high_home = "A6:3 G6:3 E6:2 F6:3 E6:3 C6:2";
constexpr const char* under_home = "C6:3 B5:3 G5:2 A5:3 G5:3 E5:2";
constexpr const char* high_away = "C6:2 E6:2 G6:3 A6:1 B6:3 A6:3 G6:2";
constexpr const char* under_away = "E5:2 G5:2 B5:3 C6:1 D6:3 C6:3 B5:2";
constexpr const char* high_turn = "D6:2 F6:2 A6:3 G6:1 G#6:3 B6:3 G#6:2";
constexpr const char* under_turn = "F5:2 A5:2 C6:3 B5:1 B5:3 D6:3 B5:2";
constexpr const char* high_theme = "E6:4 C6:2 E6:2 F6:4 D6:2 B5:2";
constexpr const char* high_fall = "D6:4 B5:2 G5:2 C6:8";
// After the lift a tone up: the hook in B minor, and the way home over G and E.
constexpr const char* lifted_high = "B6:3 A6:3 F#6:2 G6:3 F#6:3 D6:2";
constexpr const char* lifted_under = "D6:3 C#6:3 A5:2 B5:3 A5:3 F#5:2";
constexpr const char* lifted_high_up = "B6:3 A6:3 F#6:2 G6:3 A6:3 B6:2";
constexpr const char* lifted_under_up = "D6:3 C#6:3 A5:2 B5:3 C#6:3 D6:2";
constexpr const char* lifted_high_turn = "E6:2 G6:2 B6:3 A6:1 A#6:3 C#7:3 A#6:2";
constexpr const char* lifted_under_turn = "G5:2 B5:2 D6:3 C#6:1 C#6:3 E6:3 C#6:2";
constexpr const char* home_high = "D7:2 B6:2 G6:3 A6:1 G#6:2 B6:2 D7:2 E7:2";
constexpr const char* home_under = "B6:2 G6:2 D6:3 F#6:1 E6:2 G#6:2 B6:2 G#6:2";
// The outro's bells.
constexpr const char* outro_home = "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2";
constexpr const char* outro_home_late = "A5:3 G5:3 E5:2 C6:4 B5:2 A5:2";
constexpr const char* outro_away = "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2";
constexpr const char* outro_rise = "A5:4 C6:4 -:4 D6:2 E6:2";

// The bar that opens a section of the groove: a crash on its first row.
xm_pattern opening(xm_pattern p)
{
    write_crash(p, snare_channel, 0, 32);
    return p;
}

// The bar a white flash lands on: a crash and the impact on its first row.
xm_pattern on_flash(xm_pattern p, int crash_channel)
{
    write_impact(p, 0, crash_channel, 64);
    return p;
}

// A bar whose last beat drops out before a flash.
xm_pattern dropping(xm_pattern p)
{
    drop_from(p, 48);
    return p;
}

bool same_bar(const xm_pattern& a, const xm_pattern& b)
{
    for (size_t i = 0; i < a.cells.size(); ++i) {
        const xm_cell& x = a.cells[i];
        const xm_cell& y = b.cells[i];
        if (x.note != y.note || x.instrument != y.instrument || x.volume != y.volume || x.effect != y.effect ||
            x.parameter != y.parameter)
            return false;
    }
    return a.cells.size() == b.cells.size();
}

}  // namespace

std::vector<xm_pattern> compose_show()
{
    const xm_pattern hook_a = hook(home, hook_home, false);
    const xm_pattern answer_a = hook_answer(home, hook_home, counter_home, false);
    const xm_pattern call_a = call_and_answer(home, call_home, answer_home, false);
    const xm_pattern climax_a = climax({home, high_home, under_home, 0, 0, true});
    return {
        // 0..3: the logo slide and the picture fade-in.
        intro_swell(), intro_arps(), bell_beat(outro_home, 64), intro_build(),
        // 4..7: the smear, re-lit on every beat.
        accent(home, false), accent(away, false), accent(home, true), accent_build(),
        // 8..11: the mosaic plasma, ending in a white flash on the first row of 12.
        opening(hook_a), hook(away, hook_away, false), hook_a, hook(turn, hook_turn, true),
        // 12..15: the spark fire.
        on_flash(theme(theme_first, theme_rise, false), colour_channel), theme(theme_second, theme_fall, false),
        theme(theme_first, theme_rise_on, false), theme(turn, theme_turn, true),
        // 16..19: the plasma with the bouncing ball, ending in a flash.
        opening(answer_a), hook_answer(away, hook_away_up, counter_away, false), answer_a,
        dropping(hook_answer(turn, hook_turn_high, counter_turn, true)),
        // 20..21: the random dissolve.
        on_flash(open_break(home, false), colour_channel), open_break(away, true),
        // 22..25: the orbiting trails, ending in a flash.
        call_a, call_and_answer(away, call_away, answer_away, false), hook(home, hook_home_up, false),
        call_and_answer(turn, call_turn, answer_turn, true),
        // 26..29: the flashing picture.
        on_flash(flash_accent(home, bell_hook_home, false), lead_channel), flash_accent(away, bell_hook_away, false),
        flash_accent(home, bell_home, false), flash_accent(turn, bell_hook_turn, true),
        // 30..33: the banded plasma over the volcano, off the main cycle, ending in a flash.
        opening(instrumental(side_first, bell_side_first, false)), instrumental(side_second, bell_side_second, false),
        instrumental(side_first, bell_side_again, false), dropping(instrumental(side_turn, bell_side_turn, true)),
        // 34..35: the roll-down.
        on_flash(theme_reprise(theme_first, theme_rise, false), colour_channel),
        theme_reprise(theme_second, theme_fall, true),
        // 36..39: the double mosaic: the breakdown.
        drop_ring(), drop_drift(), drop_line(), breakdown_build(),
        // 40..49: the climax, building from the morph's start; at 46, as the zoom comes, a tone
        // up; its last two bars the peak, the last turning home.
        climax_a, climax({away, high_away, under_away, 0, 0, false}),
        climax({home, high_home, under_home, 1, 0, false}), climax({turn, high_turn, under_turn, 1, 1, false}),
        climax({theme_first, high_theme, theme_rise, 2, 0, true}),
        climax({theme_second, high_fall, theme_fall, 2, 2, false}),
        climax({lifted_home, lifted_high, lifted_under, 3, 0, true}),
        climax({lifted_turn, lifted_high_turn, lifted_under_turn, 3, 1, false}),
        climax({lifted_home, lifted_high_up, lifted_under_up, 4, 0, true}),
        climax({way_home, home_high, home_under, 4, 1, false}),
        // 50..54: the credits; 55: the final blur, on the last chord; 56: its ring.
        bell_beat(outro_home, 40), outro_arps(away, outro_away), bell_beat(outro_home_late, 32),
        outro_arps(theme_first, outro_rise), cadence(), final_chord(), ring_tail(),
    };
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
    // Each distinct bar becomes a pattern, numbered in the order the show first plays it.
    std::vector<uint8_t> show_order;
    for (const xm_pattern& bar : compose_show()) {
        const xm_pattern p = release_unused(bar);
        size_t number = 0;
        while (number < module.patterns.size() && !same_bar(module.patterns[number], p))
            ++number;
        if (number == module.patterns.size())
            module.patterns.push_back(p);
        show_order.push_back(static_cast<uint8_t>(number));
    }
    if (show_order.size() != show_positions)
        std::abort();
    for (int position = 0; position < song_length; ++position)
        module.order.push_back(show_order[static_cast<size_t>(position % show_positions)]);
    module.instruments = make_instruments();
    return module;
}
