// How evenly a display stepped through the show's frames while they scrolled a row each.

#include "cadence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

constexpr int longest_window = 8;
constexpr double stall_margin = 0.05;  // frames: how clearly the show must have moved on

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The display's period: each refresh numbered by the median gap (a missed one is a gap of
// two), then the least-squares line through their times.
double display_period(const std::vector<seen_refresh>& r)
{
    std::vector<double> gaps;
    for (size_t k = 1; k < r.size(); ++k)
        gaps.push_back(r[k].time - r[k - 1].time);
    const double gap = median(gaps);
    std::vector<double> numbers{0};
    for (size_t k = 1; k < r.size(); ++k)
        numbers.push_back(numbers.back() + std::max(1.0, std::round((r[k].time - r[k - 1].time) / gap)));
    double mean_n = 0, mean_t = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        mean_n += numbers[k];
        mean_t += r[k].time;
    }
    mean_n /= static_cast<double>(r.size());
    mean_t /= static_cast<double>(r.size());
    double var = 0, cov = 0;
    for (size_t k = 0; k < r.size(); ++k) {
        var += (numbers[k] - mean_n) * (numbers[k] - mean_n);
        cov += (numbers[k] - mean_n) * (r[k].time - mean_t);
    }
    return var > 0 ? cov / var : gap;
}

// A display whose rate is r show frames a refresh steps on most evenly when every run of m
// refreshes moves on by m * r rounded down or up (a balanced sequence, less than a frame from
// m * r). A step that breaks this for some run of up to eight refreshes (without a missed one)
// is irregular; each break is counted once, where it begins.
int count_irregular(const std::vector<seen_refresh>& r, double rate)
{
    int count = 0;
    bool broken_before = false;
    for (size_t k = 1; k < r.size(); ++k) {
        bool broken = false;
        for (size_t m = 1; m <= longest_window && m <= k; ++m) {
            if (r[k - m + 1].missed || r[k - m].missed)
                break;
            const double advance = r[k].position - r[k - m].position;
            if (std::fabs(advance - static_cast<double>(m) * rate) >= 1 - 1e-9)
                broken = true;
        }
        if (broken && !broken_before)
            ++count;
        broken_before = broken;
    }
    return count;
}

void count_steps(const std::vector<seen_refresh>& r, cadence_figures& f)
{
    int since_double = -1;
    for (size_t k = 1; k < r.size(); ++k) {
        if (r[k].missed || r[k - 1].missed) {
            since_double = -1;
            continue;
        }
        const int step = static_cast<int>(std::lround(r[k].position - r[k - 1].position));
        ++f.steps[std::clamp(step, 0, 3)];
        if (since_double >= 0)
            ++since_double;
        if (step == 2) {
            if (since_double > 0) {
                f.shortest_gap = f.shortest_gap ? std::min(f.shortest_gap, since_double) : since_double;
                f.longest_gap = std::max(f.longest_gap, since_double);
            }
            since_double = 0;
        }
    }
}

// The frames a refresh shows: one, or the two it mixes.
void add_shown(std::set<long>& shown, double position)
{
    shown.insert(static_cast<long>(std::floor(position)));
    if (position != std::floor(position))
        shown.insert(static_cast<long>(std::ceil(position)));
}

}  // namespace

cadence_figures measure_cadence(const std::vector<seen_refresh>& r, double frame_period)
{
    cadence_figures f;
    if (r.size() < 2)
        return f;
    const double period = display_period(r);
    f.display_hz = 1e9 / period;
    f.seconds = (r.back().time - r.front().time) / 1e9;
    f.refreshes = static_cast<int>(r.size());
    // The ideal position: the show's time in frames, behind by the steady lag of what was shown.
    std::vector<double> behind;
    for (const seen_refresh& s : r)
        if (!s.missed)
            behind.push_back(s.time / frame_period - s.position);
    double sum = 0, sum_squares = 0;
    for (double b : behind) {
        sum += b;
        sum_squares += b * b;
    }
    const double n = static_cast<double>(behind.size());
    f.lag_frames = sum / n;
    f.rms_rows = std::sqrt(std::max(0.0, sum_squares / n - f.lag_frames * f.lag_frames));
    std::set<long> shown, due_when_missed;
    for (size_t k = 0; k < r.size(); ++k) {
        f.missed += r[k].missed;
        add_shown(shown, r[k].position);
        if (r[k].missed)
            due_when_missed.insert(std::lround(r[k].time / frame_period - f.lag_frames));
        if (k == 0 || r[k].missed)
            continue;
        // A repeat is a stall when the show moved on by a frame or more since the refresh
        // before, or when the frame shown is clearly later than the one due.
        const double due = r[k].time / frame_period - f.lag_frames;
        const double moved = (r[k].time - r[k - 1].time) / frame_period;
        if (r[k].position == r[k - 1].position && (moved >= 1 || due - r[k].position >= 0.5 + stall_margin))
            ++f.stalls;
    }
    // A frame due at a refresh the output missed is not shown; only the others count.
    for (long frame = *shown.begin(); frame <= *shown.rbegin(); ++frame)
        f.skipped += !shown.count(frame) && !due_when_missed.count(frame);
    f.irregular = count_irregular(r, period / frame_period);
    count_steps(r, f);
    return f;
}

std::string describe_cadence(const cadence_figures& f)
{
    const double s = f.seconds > 0 ? f.seconds : 1;
    char line[320];
    std::snprintf(line, sizeof line,
                  "%7.3f Hz: %5.1f stalls/s, %5.1f skipped/s, %5.2f irregular/s, RMS %.3f rows; steps "
                  "0:%d 1:%d 2:%d 3+:%d, doubles %d-%d apart; %d of %d refreshes missed",
                  f.display_hz, f.stalls / s, f.skipped / s, f.irregular / s, f.rms_rows, f.steps[0], f.steps[1],
                  f.steps[2], f.steps[3], f.shortest_gap, f.longest_gap, f.missed, f.refreshes);
    return line;
}
