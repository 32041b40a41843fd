// Figures of a real-time run, written to standard error at the end when DEMO_STATS is set.

#include "stats.h"

#include "platform/host/process_usage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct run_figures {
    clock_time first_picture = -1;
    clock_time last_wake = -1;
    clock_time work = 0;             // the show's own work: from a wake to the next wait
    clock_time longest_work = 0;
    clock_time presenting = 0;
    clock_time longest_present = 0;
    long presents = 0;
};

run_figures figures;

double ms(clock_time t) { return static_cast<double>(t) / 1e6; }

}  // namespace

void stats_woke(clock_time t) { figures.last_wake = t; }

void stats_waits(clock_time t)
{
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
}

void stats_report()
{
    if (!std::getenv("DEMO_STATS"))
        return;
    const clock_time elapsed = clock_wall_now();
    const process_usage usage = read_process_usage();
    const double cpu = usage.cpu_seconds;
    std::fprintf(stderr, "demo: first picture %.1f ms after the start; %ld frames presented, %.2f ms each on "
                         "average, the longest %.2f ms\n",
                 ms(figures.first_picture), figures.presents,
                 figures.presents ? ms(figures.presenting) / static_cast<double>(figures.presents) : 0.0,
                 ms(figures.longest_present));
    std::fprintf(stderr, "demo: the show's own work %.3f%% of a core (the longest stretch between waits %.2f ms); "
                         "the process %.1f%% of a core over %.1f s; peak memory %.1f MB\n",
                 100.0 * static_cast<double>(figures.work) / static_cast<double>(elapsed), ms(figures.longest_work),
                 100.0 * cpu / (static_cast<double>(elapsed) / 1e9), static_cast<double>(elapsed) / 1e9,
                 usage.peak_megabytes);
}
