// Which show frame each display refresh shows: the refresh clock fitted to jittery time stamps,
// the frame chosen for a scan-out time, the mode a fullscreen window takes, and a simulation of
// displays at today's common rates stepping through the credits' scroll (a row a frame), with
// the way the window and the page chose frames before for comparison.
#include "platform/picture/kept_frames.h"
#include "platform/picture/presentation.h"
#include "cadence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr int64_t ms = 1000000;
// The 320x200 mode's retraces: 800 x 449 clocks of 25.175 MHz.
int64_t retrace_time(int64_t n) { return n * 359200 * 40000 / 1007; }
const double frame_period = 359200.0 * 40000 / 1007;

// --- The refresh clock -------------------------------------------------------------------

TEST(refresh_clock, fits_jittery_stamps_across_missed_refreshes)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.5 * ms, 0.5 * ms);
    const double period = 1e9 / 59.94;
    refresh_clock clock;
    start_refresh_clock(clock, 60, 0);  // the mode says 60
    for (int k = 0; k < 600; ++k)
        if (k % 97 != 50)               // now and then a refresh goes by unseen
            note_refresh(clock, static_cast<int64_t>(3 * ms + k * period + jitter(random)));
    EXPECT_NEAR(refresh_hz(clock), 59.94, 0.001);
    const int64_t next = refresh_after(clock, static_cast<int64_t>(3 * ms + 600.2 * period));
    EXPECT_NEAR(static_cast<double>(next), 3 * ms + 601 * period, 0.15 * ms);
}

TEST(refresh_clock, starts_anew_when_the_display_changes_its_rate)
{
    refresh_clock clock;
    start_refresh_clock(clock, 0, 0);
    int64_t t = 0;
    for (int k = 0; k < 200; ++k)
        note_refresh(clock, t += 16667000);
    EXPECT_NEAR(refresh_hz(clock), 60, 0.01);
    for (int k = 0; k < 200; ++k)
        note_refresh(clock, t += 7142857);  // 140 Hz from now on
    EXPECT_NEAR(refresh_hz(clock), 140, 0.01);
    EXPECT_EQ(refresh_after(clock, t + 1), t + 7142857);
}

TEST(refresh_clock, without_stamps_runs_at_the_mode_s_rate_from_its_start)
{
    refresh_clock clock;
    start_refresh_clock(clock, 75, 5 * ms);
    EXPECT_EQ(refresh_after(clock, 5 * ms), 5 * ms + 13333333);
    EXPECT_EQ(refresh_after(clock, 5 * ms + 13333333), 5 * ms + 26666667);
    start_refresh_clock(clock, 0, 0);
    EXPECT_NEAR(refresh_hz(clock), 60, 1e-9);  // a mode that says nothing: 60 Hz until stamps come
}

// --- Choosing the frame --------------------------------------------------------------------

std::vector<frame_span> spans_from(int64_t first, int count)
{
    std::vector<frame_span> spans;
    for (int64_t n = first; n < first + count; ++n)
        spans.push_back({retrace_time(n), retrace_time(n + 1)});
    return spans;
}

TEST(choose_frame, takes_the_frame_on_the_vga_s_screen_a_latency_before_the_scan_out)
{
    const std::vector<frame_span> spans = spans_from(100, 6);
    presentation rule{2 * ms, 0};
    const int64_t latency = presentation_latency(rule, spans.back().until - spans.back().from);
    struct row {
        int64_t sample;  // the moment on the VGA's screen the refresh shows
        int frame;
    } rows[] = {
        {retrace_time(103), 3},          {retrace_time(104) - 1, 3},
        {retrace_time(102) + ms, 2},     {retrace_time(90), 0},  // before the oldest kept: the oldest
        {retrace_time(108), 5},          // the frame it needs is not complete: the newest
    };
    for (const row& r : rows) {
        const frame_choice c = choose_frame(rule, spans.data(), 6, r.sample + latency, 1e9 / 60, false);
        EXPECT_EQ(c.frame, r.frame) << r.sample;
        EXPECT_EQ(c.older_weight, 0);
    }
}

TEST(choose_frame, blends_the_frame_before_in_by_how_far_the_moment_is_from_the_frame_s_end)
{
    const std::vector<frame_span> spans = spans_from(100, 6);
    presentation rule{2 * ms, 0};
    const int64_t latency = presentation_latency(rule, spans.back().until - spans.back().from);
    const int64_t from = retrace_time(103), length = retrace_time(104) - from;
    struct row {
        int64_t sample;
        int weight;
    } rows[] = {{from, 255}, {from + length / 4, 192}, {from + length / 2, 128}, {from + length - 1, 0}};
    for (const row& r : rows) {
        const frame_choice c = choose_frame(rule, spans.data(), 6, r.sample + latency, 1e9 / 60, true);
        EXPECT_EQ(c.frame, 3);
        EXPECT_EQ(c.older_weight, r.weight) << r.sample - from;
    }
    // The oldest kept has none before it, and a frame after a gap (text mode between) none.
    std::vector<frame_span> gap = spans;
    gap[3].from += ms;
    EXPECT_EQ(choose_frame(rule, gap.data(), 6, from + length / 2 + ms + latency, 1e9 / 60, true).older_weight, 0);
    EXPECT_EQ(choose_frame(rule, spans.data(), 6, retrace_time(100) + 5 + latency, 1e9 / 60, true).older_weight, 0);
}

TEST(choose_frame, keeps_refreshes_at_the_show_s_rate_half_way_between_frame_changes)
{
    for (const double hz : {70.086, 70.0, 140.17, 59.94 * 70.086 / 59.94}) {
        presentation rule{2 * ms, 0};
        const std::vector<frame_span> spans = spans_from(100, 8);
        // A refresh that would sample the VGA's screen just at a frame change.
        const int64_t latency = presentation_latency(rule, spans.back().until - spans.back().from);
        choose_frame(rule, spans.data(), 8, retrace_time(105) + 20000 + latency, 1e9 / hz, false);
        const int64_t sample = retrace_time(105) + 20000 - rule.offset;
        const double into = static_cast<double>(sample - retrace_time(104)) / frame_period;
        const double spacing = hz > 100 ? 0.5 : 1.0;
        const double phase = std::fmod(into, spacing) / spacing;
        EXPECT_NEAR(phase, 0.5, 0.01) << hz;
    }
    presentation rule{2 * ms, 0};
    const std::vector<frame_span> spans = spans_from(100, 8);
    choose_frame(rule, spans.data(), 8, retrace_time(106), 1e9 / 60, false);
    EXPECT_EQ(rule.offset, 0);  // 60 Hz drifts through the frames: nothing to keep clear of
}

TEST(choose_show_rate_mode, takes_70_or_140_hz_at_the_desktop_s_size)
{
    const display_mode_rate modes[] = {{1920, 1080, 60}, {1920, 1080, 144}, {1920, 1080, 140}, {1280, 1024, 70},
                                       {1920, 1080, 70},  {1920, 1080, 71},  {800, 600, 70.4}};
    EXPECT_EQ(choose_show_rate_mode(modes, 7, 1920, 1080), 4);
    EXPECT_EQ(choose_show_rate_mode(modes, 4, 1920, 1080), 2);  // 140 Hz at the desktop's size
    EXPECT_EQ(choose_show_rate_mode(modes, 2, 1920, 1080), -1);
    EXPECT_EQ(choose_show_rate_mode(modes + 3, 1, 1920, 1080), 0);  // another size rather than none
    EXPECT_EQ(choose_show_rate_mode(modes + 5, 2, 800, 600), 1);    // 70.4 is within 0.5%, 71 is not
}

// --- Displays simulated ----------------------------------------------------------------------

// The credits scroll a row a frame for 900 frames; the figures are taken over the middle of it.
constexpr int64_t first_measured = 350, last_measured = 1150, last_frame = 1300;

enum class model {
    rule_vsync,         // the rule, with the refreshes' time stamps (SDL with vsync, the page)
    rule_no_stamps,     // the rule at the mode's rate, phase unknown (the window's framebuffer under X)
    window_before,      // the window before: each frame drawn when it was complete, at most one a slot
    page_before,        // the page before: the newest frame handed over, drawn at the next refresh
};

struct display_run {
    double hz;
    double phase;       // of the display's refreshes against the VGA's retraces, ns
    unsigned seed;
    model how;
    bool blend = false;
};

// A picture handed to the display: it shows from the first refresh after `at`.
struct submitted {
    int64_t at;
    double position;
};

struct show_frames {
    std::vector<int64_t> complete;  // when each frame was complete
};

show_frames make_frames(std::mt19937& random)
{
    // The show's wake-up is late by up to half a millisecond and its work takes up to one.
    std::uniform_real_distribution<double> late(0, 0.5 * ms), work(0.1 * ms, 1.0 * ms);
    show_frames frames;
    for (int64_t n = 0; n <= last_frame; ++n)
        frames.complete.push_back(retrace_time(n) + static_cast<int64_t>(late(random) + work(random)));
    return frames;
}

// The rule as an output runs it: each refresh's picture chosen `lead` before its predicted
// scan-out from the frames complete by then, and with vsync the present returning at the
// refresh with its time stamp.
std::vector<submitted> run_rule(const display_run& run, const show_frames& frames, std::mt19937& random,
                                std::vector<bool>& missed)
{
    std::uniform_real_distribution<double> jitter(-0.5 * ms, 0.5 * ms);
    const double period = 1e9 / run.hz;
    refresh_clock clock;
    start_refresh_clock(clock, std::round(run.hz), 0);
    presentation rule{2 * ms, 0};
    std::vector<submitted> pictures;
    std::deque<frame_span> kept;
    size_t next_frame = 0;
    int64_t now = 0;
    const int64_t end = retrace_time(last_frame);
    while (now < end) {
        const int64_t target = refresh_after(clock, now + rule.lead);
        const int64_t decide = std::max(now, target - rule.lead);
        const int64_t drawn = decide + ms / 4;
        // The true refresh the picture goes out at.
        const double k = std::ceil((static_cast<double>(drawn) - run.phase) / period);
        const int64_t refresh = static_cast<int64_t>(run.phase + k * period);
        const size_t index = static_cast<size_t>(k);
        if (run.how == model::rule_vsync && index < missed.size() && missed[index]) {
            now = refresh + ms / 2;  // busy: this refresh goes by with nothing new, and unseen
            continue;
        }
        while (next_frame < frames.complete.size() && frames.complete[next_frame] <= decide) {
            kept.push_back({retrace_time(static_cast<int64_t>(next_frame)),
                            retrace_time(static_cast<int64_t>(next_frame) + 1)});
            if (kept.size() > 8)
                kept.pop_front();
            ++next_frame;
        }
        if (kept.empty()) {
            now = decide + ms;
            continue;
        }
        const std::vector<frame_span> spans(kept.begin(), kept.end());
        const frame_choice c = choose_frame(rule, spans.data(), static_cast<int>(spans.size()), target,
                                            clock.period, run.blend);
        const int64_t first = static_cast<int64_t>(next_frame) - static_cast<int64_t>(spans.size());
        pictures.push_back({drawn, static_cast<double>(first + c.frame) - c.older_weight / 256.0});
        if (run.how == model::rule_vsync) {
            now = refresh + static_cast<int64_t>(std::fabs(jitter(random)));
            note_refresh(clock, refresh + static_cast<int64_t>(jitter(random)));
        } else {
            now = drawn;
        }
    }
    return pictures;
}

std::vector<submitted> run_before(const display_run& run, const show_frames& frames, std::mt19937& random)
{
    std::uniform_real_distribution<double> after_refresh(0, 1.0 * ms);
    const double period = 1e9 / run.hz;
    const int hz = static_cast<int>(std::lround(run.hz));  // SDL's modes give whole Hz
    std::vector<submitted> pictures;
    if (run.how == model::window_before) {
        int64_t last_slot = -1;
        for (size_t n = 0; n < frames.complete.size(); ++n) {
            const int64_t at = frames.complete[n];
            if (hz < 70) {
                const int64_t slot = at / ms * hz / 1000;
                if (slot == last_slot)
                    continue;
                last_slot = slot;
            }
            pictures.push_back({at, static_cast<double>(n)});
        }
        return pictures;
    }
    // The page: at each refresh's animation frame, the newest frame handed over so far.
    size_t newest = 0;
    for (double k = 1;; ++k) {
        const int64_t callback = static_cast<int64_t>(run.phase + k * period + after_refresh(random));
        if (callback > retrace_time(last_frame))
            break;
        while (newest + 1 < frames.complete.size() && frames.complete[newest + 1] <= callback)
            ++newest;
        if (frames.complete[newest] <= callback)
            pictures.push_back({callback, static_cast<double>(newest)});
    }
    return pictures;
}

// What the display showed at each of its refreshes in the measured stretch.
std::vector<seen_refresh> simulate(const display_run& run)
{
    std::mt19937 random(run.seed);
    const show_frames frames = make_frames(random);
    const double period = 1e9 / run.hz;
    const size_t refreshes = static_cast<size_t>(static_cast<double>(retrace_time(last_frame)) / period) + 2;
    std::vector<bool> missed(refreshes);
    std::uniform_int_distribution<int> one_in(0, 299);
    for (size_t k = 0; k < refreshes; ++k)
        missed[k] = one_in(random) == 0;
    const std::vector<submitted> pictures = run.how == model::rule_vsync || run.how == model::rule_no_stamps
                                                ? run_rule(run, frames, random, missed)
                                                : run_before(run, frames, random);
    std::vector<seen_refresh> seen;
    size_t p = 0;
    double latest = -1, shown = -1;
    for (size_t k = 0; k < refreshes; ++k) {
        const double t = run.phase + static_cast<double>(k) * period;
        while (p < pictures.size() && static_cast<double>(pictures[p].at) <= t)
            latest = pictures[p++].position;
        // A missed refresh shows the one before again (the rule with vsync draws nothing for it).
        if (!missed[k] || run.how == model::rule_vsync)
            shown = latest;
        if (t < static_cast<double>(retrace_time(first_measured)) || t > static_cast<double>(retrace_time(last_measured)))
            continue;
        seen.push_back({t, shown, missed[k]});
    }
    return seen;
}

// The figures over several phases of the display against the show.
cadence_figures simulate_figures(double hz, model how, bool blend)
{
    cadence_figures total;
    double squares = 0;
    for (unsigned trial = 0; trial < 6; ++trial) {
        const display_run run{hz, trial * 1e9 / hz / 6 + 0.37 * ms, 11 + trial, how, blend};
        const cadence_figures f = measure_cadence(simulate(run), frame_period);
        total.seconds += f.seconds;
        total.display_hz = f.display_hz;
        total.refreshes += f.refreshes;
        total.missed += f.missed;
        total.stalls += f.stalls;
        total.skipped += f.skipped;
        total.irregular += f.irregular;
        squares += f.rms_rows * f.rms_rows;
        for (int i = 0; i < 4; ++i)
            total.steps[i] += f.steps[i];
        total.shortest_gap = trial ? std::min(total.shortest_gap, f.shortest_gap) : f.shortest_gap;
        total.longest_gap = std::max(total.longest_gap, f.longest_gap);
    }
    total.rms_rows = std::sqrt(squares / 6);
    return total;
}

const double displays[] = {59.94, 60, 75, 120, 144, 165, 70.086, 140.17};

void print(const char* what, const cadence_figures& f) { std::printf("  %-14s %s\n", what, describe_cadence(f).c_str()); }

TEST(displays, step_through_the_credits_as_evenly_as_their_rates_allow)
{
    std::printf("Over the credits' scroll, six phases of each display against the show, a refresh in 300 missed:\n");
    for (const double hz : displays) {
        const cadence_figures exact = simulate_figures(hz, model::rule_vsync, false);
        const cadence_figures blended = simulate_figures(hz, model::rule_vsync, true);
        print("rule", exact);
        print("rule, blend", blended);
        print("no stamps", simulate_figures(hz, model::rule_no_stamps, false));
        print("window before", simulate_figures(hz, model::window_before, false));
        print("page before", simulate_figures(hz, model::page_before, false));
        EXPECT_EQ(exact.stalls, 0) << hz;
        EXPECT_EQ(exact.irregular, 0) << hz;
        EXPECT_EQ(blended.irregular, 0) << hz;
        if (hz > 100) {
            EXPECT_EQ(exact.skipped, 0) << hz;
        }
        if (hz > 70 && hz < 71) {
            EXPECT_EQ(exact.steps[0] + exact.steps[2] + exact.steps[3], 0) << "every frame once";
        }
        if (hz < 61) {
            // The 6-of-7 cadence: one or two frames a refresh, two every fifth or sixth.
            EXPECT_EQ(exact.steps[0] + exact.steps[3], 0) << hz;
            EXPECT_GE(exact.shortest_gap, 5) << hz;
            EXPECT_LE(exact.longest_gap, 6) << hz;
            EXPECT_LT(blended.rms_rows, 0.25) << hz;
        }
    }
}

}  // namespace

// --- The frames an output keeps --------------------------------------------------------------

namespace {

struct frame_source {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0);
    uint8_t dac[768] = {};
    vga_view view() const { return vga_view{vga_mode::mode_320x200, 320, 200, pixels.data(), dac, 0xFF, 0}; }
};

// The frames 100 to 105, kept; frame 103 the first of the next mode set's, or a palette jump.
kept_frames keep_six(frame_source& source, int jump_at, bool mode_set)
{
    kept_frames kept;
    for (int64_t n = 100; n < 106; ++n) {
        source.pixels[static_cast<size_t>(n)] = static_cast<uint8_t>(n);
        if (n == jump_at && !mode_set)
            source.dac[3] = 60;  // a flash
        else if (n > 100)
            source.dac[0] = static_cast<uint8_t>(n - 100);  // a fade's step of one
        keep_frame(kept, n, source.view(), retrace_time(n), retrace_time(n + 1), n >= jump_at && mode_set ? 2 : 1);
    }
    return kept;
}

}  // namespace

TEST(kept_frames, mix_within_a_part_and_show_a_part_s_first_frame_and_a_palette_jump_whole)
{
    presentation rule{2 * ms, 0};
    const int64_t latency = presentation_latency(rule, retrace_time(1));
    const int64_t mid = retrace_time(103) + retrace_time(1) / 2 + latency;  // half-way into frame 103
    for (const bool mode_set : {false, true}) {
        frame_source source;
        kept_frames kept = keep_six(source, 103, mode_set);
        const refresh_picture jump = choose_refresh_picture(kept, rule, mid, 1e9 / 60, true);
        ASSERT_TRUE(jump.frame);
        EXPECT_EQ(jump.frame->number, 103);
        EXPECT_EQ(jump.older, nullptr) << (mode_set ? "a part's first frame" : "a palette jump");
        const refresh_picture fade = choose_refresh_picture(kept, rule, mid + retrace_time(1), 1e9 / 60, true);
        ASSERT_TRUE(fade.older);
        EXPECT_EQ(fade.older->number, 103);
        EXPECT_NEAR(fade.older_weight, 128, 2);
    }
}

TEST(kept_frames, the_frames_shown_are_held_while_newer_ones_come_and_a_clock_started_anew_forgets_the_rest)
{
    frame_source source;
    kept_frames kept;
    presentation rule{2 * ms, 0};
    for (int64_t n = 0; n < 4; ++n)
        keep_frame(kept, n, source.view(), retrace_time(n), retrace_time(n + 1), 1);
    const refresh_picture shown = choose_refresh_picture(kept, rule, retrace_time(1) + presentation_latency(rule, retrace_time(1)), 1e9 / 60, false);
    ASSERT_TRUE(shown.frame);
    const int64_t number = shown.frame->number;
    for (int64_t n = 4; n < 40; ++n) {
        source.pixels[0] = static_cast<uint8_t>(n);
        keep_frame(kept, n, source.view(), retrace_time(n), retrace_time(n + 1), 1);
    }
    EXPECT_EQ(shown.frame->number, number) << "overwritten while shown";
    EXPECT_EQ(kept.count, kept_frame_count);
    keep_frame(kept, 5, source.view(), retrace_time(5), retrace_time(6), 1);  // the show started again
    EXPECT_EQ(kept.count, 1);
}
