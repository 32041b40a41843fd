// Figures of a real-time run, written to standard error at the end when DEMO_STATS is set.

#include "stats.h"

#include "platform/host/process_usage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr clock_time present_step = 10000;  // 10 µs
constexpr int present_spans_kept = 10000;    // up to 100 ms

struct run_figures {
    clock_time first_picture = -1;
    clock_time last_wake = -1;
    clock_time work = 0;             // the show's own work: from a wake to the next wait
    clock_time longest_work = 0;
    clock_time presenting = 0;
    clock_time longest_present = 0;
    long presents = 0;
    long refreshes = 0;
    long missed = 0;
    // How many presents took each span of present_step: for the percentiles, with no
    // allocation while the show runs (the last span holds all that took longer).
    uint32_t present_spans[present_spans_kept] = {};
};

run_figures figures;

double ms(clock_time t) { return static_cast<double>(t) / 1e6; }

// The time within which `share` of the presents took place, in ms (a span's upper end).
double present_percentile(double share)
{
    const double wanted = share * static_cast<double>(figures.presents);
    long seen = 0;
    for (int i = 0; i < present_spans_kept; ++i) {
        seen += figures.present_spans[i];
        if (static_cast<double>(seen) >= wanted)
            return ms((i + 1) * present_step);
    }
    return ms(present_spans_kept * present_step);
}

}  // namespace

void stats_woke(clock_time t) { figures.last_wake = t; }

void stats_waits(clock_time t)
{
    // A wait without a wake before it has no stretch to measure.
    if (figures.last_wake < 0)
        return;
    const clock_time work = t - figures.last_wake;
    figures.work += work;
    figures.longest_work = std::max(figures.longest_work, work);
    figures.last_wake = -1;
}

void stats_presented(clock_time start, clock_time end)
{
    // From the program's start on the wall clock, which a run started at a part (or paused) keeps.
    if (figures.first_picture < 0)
        figures.first_picture = clock_wall_now();
    figures.presenting += end - start;
    figures.longest_present = std::max(figures.longest_present, end - start);
    ++figures.presents;
    ++figures.present_spans[std::min<clock_time>((end - start) / present_step, present_spans_kept - 1)];
}

void stats_refreshes(long came, long missed)
{
    figures.refreshes += came;
    figures.missed += missed;
}

void stats_report()
{
    if (!std::getenv("DEMO_STATS"))
        return;
    const clock_time elapsed = clock_wall_now();
    const process_usage usage = read_process_usage();
    const double cpu = usage.cpu_seconds;
    std::fprintf(stderr, "demo: first picture %.1f ms after the start; %ld frames presented, %.2f ms each on "
                         "average (half within %.2f ms, 95%% within %.2f ms), the longest %.2f ms\n",
                 ms(figures.first_picture), figures.presents,
                 figures.presents ? ms(figures.presenting) / static_cast<double>(figures.presents) : 0.0,
                 present_percentile(0.5), present_percentile(0.95), ms(figures.longest_present));
    if (figures.refreshes > 0)
        std::fprintf(stderr, "demo: %ld display refreshes, %ld of them missed\n", figures.refreshes, figures.missed);
    std::fprintf(stderr, "demo: the show's own work %.3f%% of a core (the longest stretch between waits %.2f ms); "
                         "the process %.1f%% of a core over %.1f s; peak memory %.1f MB\n",
                 100.0 * static_cast<double>(figures.work) / static_cast<double>(elapsed), ms(figures.longest_work),
                 100.0 * cpu / (static_cast<double>(elapsed) / 1e9), static_cast<double>(elapsed) / 1e9,
                 usage.peak_megabytes);
}
