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
constexpr const char* bell_away = "-:2 G6:1 F6:1 E6:2 C6:2 -:2 D6:1 C6:1 B5:2 G5:2";
constexpr const char* bell_turn = "-:2 F6:1 E6:1 D6:2 A5:2 -:2 E6:1 D6:1 B5:2 G#5:2";
// The climax: the hook an octave up over a second voice a sixth below it; the theme a third
// up over the theme itself.
constexpr const char* high_home = "A6:3 G6:3 E6:2 F6:3 E6:3 C6:2";
constexpr const char* under_home = "C6:3 B5:3 G5:2 A5:3 G5:3 E5:2";
constexpr const char* high_home_up = "A6:3 G6:3 E6:2 F6:3 G6:3 A6:2";
constexpr const char* under_home_up = "C6:3 B5:3 G5:2 A5:3 B5:3 C6:2";
constexpr const char* high_away = "C6:2 E6:2 G6:3 A6:1 B6:3 A6:3 G6:2";
constexpr const char* under_away = "E5:2 G5:2 B5:3 C6:1 D6:3 C6:3 B5:2";
constexpr const char* high_away_up = "C6:2 E6:2 G6:3 A6:1 B6:2 C7:2 D7:2 B6:2";
constexpr const char* under_away_up = "E5:2 G5:2 B5:3 C6:1 D6:2 E6:2 F6:2 D6:2";
constexpr const char* high_turn = "D6:2 F6:2 A6:3 G6:1 G#6:3 B6:3 G#6:2";
constexpr const char* under_turn = "F5:2 A5:2 C6:3 B5:1 B5:3 D6:3 B5:2";
constexpr const char* high_theme = "E6:4 C6:2 E6:2 F6:4 D6:2 B5:2";
constexpr const char* high_fall = "D6:4 B5:2 G5:2 C6:8";
// The outro's bells.
constexpr const char* outro_home = "A5:3 G5:3 E5:2 F5:3 E5:3 C5:2";
constexpr const char* outro_home_late = "A5:3 G5:3 E5:2 C6:4 B5:2 A5:2";
constexpr const char* outro_away = "C5:2 E5:2 G5:3 A5:1 B5:3 A5:3 G5:2";
constexpr const char* outro_rise = "A5:4 C6:4 -:4 D6:2 E6:2";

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
    const xm_pattern instrumental_a = instrumental(home, bell_home, false);
    const xm_pattern climax_a = climax(home, high_home, under_home, 0);
    return {
        // 0..3: the logo slide and the picture fade-in.
        intro_swell(), intro_arps(), bell_beat(outro_home, 64), intro_build(),
        // 4..7: the smear, re-lit on every beat.
        accent(home, false), accent(away, false), accent(home, true), accent_build(),
        // 8..11: the mosaic plasma.
        hook_a, hook(away, hook_away, false), hook_a, hook(turn, hook_turn, true),
        // 12..15: the spark fire.
        theme(theme_first, theme_rise, false), theme(theme_second, theme_fall, false),
        theme(theme_first, theme_rise_on, false), theme(turn, theme_turn, true),
        // 16..19: the plasma with the bouncing ball.
        answer_a, hook_answer(away, hook_away_up, counter_away, false), answer_a,
        hook_answer(turn, hook_turn_high, counter_turn, true),
        // 20..21: the random dissolve.
        open_break(home), open_break(away),
        // 22..25: the orbiting trails.
        call_a, call_and_answer(away, call_away, answer_away, false), hook(home, hook_home_up, false),
        call_and_answer(turn, call_turn, answer_turn, true),
        // 26..29: the flashing picture.
        flash_accent(home, bell_hook_home, false), flash_accent(away, bell_hook_away, false),
        flash_accent(home, bell_home, false), flash_accent(turn, bell_hook_turn, true),
        // 30..33: the banded plasma over the volcano.
        instrumental_a, instrumental(away, bell_away, false), instrumental_a, instrumental(turn, bell_turn, true),
        // 34..35: the roll-down.
        theme_reprise(theme_first, theme_rise), theme_reprise(theme_second, theme_fall),
        // 36..39: the double mosaic: the breakdown.
        drop_ring(), drop_drift(), drop_line(), breakdown_build(),
        // 40..46: the morph; 46..49: the zoom.
        climax_a, climax(away, high_away, under_away, 0), climax_a, climax(turn, high_turn, under_turn, 1),
        climax(theme_first, high_theme, theme_rise, 0), climax(theme_second, high_fall, theme_fall, 0),
        climax(home, high_home_up, under_home_up, 0), climax(turn, high_turn, under_turn, 2), climax_a,
        climax(away, high_away_up, under_away_up, 1),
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
