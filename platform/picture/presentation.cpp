// Which of the show's frames each refresh of the viewer's display shows.

#include "presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int first_stamps = 8;          // numbered by the median gap until the fit has these
constexpr int strays_to_restart = 4;
constexpr double stray_distance = 2e6;   // ns off the fit, at most a quarter of a refresh
constexpr double default_period = 1e9 / 60;
constexpr int64_t latency_margin = 500000;  // ns: the show's frame is complete this long before it is needed
constexpr double show_hz = 70.086;          // the 320x200 mode's rate
constexpr double rate_tolerance = 0.005;

int ring_index(const refresh_clock& clock, int i)
{
    return (clock.next - clock.count + i + refresh_clock::fit_size) % refresh_clock::fit_size;
}

void add_stamp(refresh_clock& clock, double stamp, double number)
{
    clock.stamps[clock.next] = stamp;
    clock.numbers[clock.next] = number;
    clock.next = (clock.next + 1) % refresh_clock::fit_size;
    clock.count = std::min(clock.count + 1, refresh_clock::fit_size);
    clock.last_stamp = stamp;
    clock.last_number = number;
}

// The first stamps are numbered by the median gap between them: a missed refresh among them
// is a gap twice as long, not a slower display.
void number_first_stamps(refresh_clock& clock)
{
    double gaps[first_stamps] = {};
    int n = 0;
    for (int i = 1; i < clock.count; ++i)
        gaps[n++] = clock.stamps[ring_index(clock, i)] - clock.stamps[ring_index(clock, i - 1)];
    std::nth_element(gaps, gaps + n / 2, gaps + n);
    const double gap = gaps[n / 2];
    double number = 0;
    for (int i = 1; i < clock.count; ++i) {
        const double step = clock.stamps[ring_index(clock, i)] - clock.stamps[ring_index(clock, i - 1)];
        number += std::max(1.0, std::round(step / gap));
        clock.numbers[ring_index(clock, i)] = number;
    }
    clock.numbers[ring_index(clock, 0)] = 0;
    clock.last_number = number;
    clock.period = gap;
}

// Least squares over the stamps: stamp = origin + number * period.
void fit_stamps(refresh_clock& clock)
{
    if (clock.count < 2)
        return;
    double mean_n = 0, mean_s = 0;
    for (int i = 0; i < clock.count; ++i) {
        mean_n += clock.numbers[ring_index(clock, i)];
        mean_s += clock.stamps[ring_index(clock, i)];
    }
    mean_n /= clock.count;
    mean_s /= clock.count;
    double var = 0, cov = 0;
    for (int i = 0; i < clock.count; ++i) {
        const double dn = clock.numbers[ring_index(clock, i)] - mean_n;
        var += dn * dn;
        cov += dn * (clock.stamps[ring_index(clock, i)] - mean_s);
    }
    if (var <= 0)
        return;
    clock.period = cov / var;
    clock.origin = mean_s - clock.period * mean_n;
}

void restart_fit(refresh_clock& clock, double stamp)
{
    clock.count = 0;
    clock.next = 0;
    clock.strays = 0;
    clock.origin = stamp;
    add_stamp(clock, stamp, 0);
}

}  // namespace

void start_refresh_clock(refresh_clock& clock, double hz, int64_t now)
{
    clock = refresh_clock{};
    clock.nominal = hz > 0 ? 1e9 / hz : 0;
    clock.period = hz > 0 ? clock.nominal : default_period;
    clock.origin = static_cast<double>(now);
}

void note_refresh(refresh_clock& clock, int64_t time_stamp)
{
    const double stamp = static_cast<double>(time_stamp);
    if (clock.count == 0) {
        restart_fit(clock, stamp);
        return;
    }
    const double gap = stamp - clock.last_stamp;
    if (clock.count < first_stamps) {
        if (gap <= 0)
            return;
        add_stamp(clock, stamp, clock.last_number + 1);
        number_first_stamps(clock);
        fit_stamps(clock);
        return;
    }
    const double steps = std::round(gap / clock.period);
    if (steps < 1) {
        // A second stamp of one refresh, or one far off the fit.
        if (gap > clock.period / 4 && ++clock.strays >= strays_to_restart)
            restart_fit(clock, stamp);
        return;
    }
    const double number = clock.last_number + steps;
    const double residual = stamp - (clock.origin + number * clock.period);
    if (std::fabs(residual) > std::min(stray_distance, clock.period / 4)) {
        if (++clock.strays >= strays_to_restart)
            restart_fit(clock, stamp);
        return;
    }
    clock.strays = 0;
    add_stamp(clock, stamp, number);
    fit_stamps(clock);
}

int64_t refresh_after(const refresh_clock& clock, int64_t t)
{
    const double k = std::floor((static_cast<double>(t) - clock.origin) / clock.period) + 1;
    int64_t at = static_cast<int64_t>(std::llround(clock.origin + k * clock.period));
    // Rounding may land on t itself.
    if (at <= t)
        at = static_cast<int64_t>(std::llround(clock.origin + (k + 1) * clock.period));
    return at;
}

double refresh_hz(const refresh_clock& clock) { return clock.period > 0 ? 1e9 / clock.period : 0; }

int64_t presentation_latency(const presentation& rule, int64_t frame_period)
{
    return frame_period + rule.lead + latency_margin;
}

namespace {

// With the display at (nearly) the show's rate or twice it, its refreshes fall at the same
// places in every frame, slowly drifting: kept half-way between two frame changes, jitter never
// takes one across a change, and only a drift of a quarter frame moves them (one frame shown
// twice or not at all, which a display not quite at the show's rate cannot avoid).
void keep_clear_of_changes(presentation& rule, const frame_span& newest, int64_t sample, double display_period)
{
    const double frame_period = static_cast<double>(newest.until - newest.from);
    const double ratio = display_period > 0 ? frame_period / display_period : 0;
    const double m = std::round(ratio);
    if ((m != 1 && m != 2) || std::fabs(ratio / m - 1) > rate_tolerance) {
        rule.offset = 0;
        return;
    }
    const double spacing = frame_period / m;
    const double at = static_cast<double>(sample - rule.offset - newest.from) / spacing;
    const double phase = at - std::floor(at);
    if (phase >= 0.25 && phase <= 0.75)
        return;
    double offset = static_cast<double>(rule.offset) + (phase - 0.5) * spacing;
    offset -= std::floor(offset / spacing) * spacing;
    rule.offset = static_cast<int64_t>(offset);
}

}  // namespace

frame_choice choose_frame(presentation& rule, const frame_span* spans, int count, int64_t scan_out,
                          double display_period, bool blend)
{
    frame_choice choice;
    if (count <= 0)
        return choice;
    const frame_span& newest = spans[count - 1];
    const int64_t latency = presentation_latency(rule, newest.until - newest.from);
    keep_clear_of_changes(rule, newest, scan_out - latency, display_period);
    const int64_t sample = scan_out - latency - rule.offset;
    if (sample >= newest.until) {
        choice.frame = count - 1;  // the frame it needs is not complete: the newest stays
        return choice;
    }
    int i = count - 1;
    while (i > 0 && spans[i].from > sample)
        --i;
    choice.frame = i;
    const frame_span& span = spans[i];
    if (blend && i > 0 && spans[i - 1].until == span.from && sample >= span.from && span.until > span.from) {
        const int64_t left = span.until - sample;
        choice.older_weight = static_cast<int>(std::clamp<int64_t>((left * 256 + (span.until - span.from) / 2) /
                                                                       (span.until - span.from),
                                                                   0, 255));
    }
    return choice;
}

int choose_show_rate_mode(const display_mode_rate* modes, int count, int desktop_w, int desktop_h)
{
    int best = -1;
    long best_distance = 0;
    for (int i = 0; i < count; ++i) {
        const double hz = modes[i].hz;
        const bool at_show_rate = std::fabs(hz / show_hz - 1) <= rate_tolerance;
        const bool at_twice = std::fabs(hz / (2 * show_hz) - 1) <= rate_tolerance;
        if (!at_show_rate && !at_twice)
            continue;
        // The desktop's size first; at one size the show's own rate before twice it.
        const long distance = (std::labs(long{modes[i].w} - desktop_w) + std::labs(long{modes[i].h} - desktop_h)) * 2 +
                              (at_show_rate ? 0 : 1);
        if (best < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}
