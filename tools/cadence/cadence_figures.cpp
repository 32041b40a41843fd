// The cadence figures of refreshes read from standard input, one a line: the scan-out time in
// milliseconds, the frame shown (a blend: the older frame plus the newer one's weight) and 1
// for a missed refresh; the frames' period in nanoseconds as the argument (default 320x200's).
#include "cadence.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const double frame_period = argc > 1 ? std::atof(argv[1]) : 359200.0 * 40000 / 1007;
    std::vector<seen_refresh> refreshes;
    double time_ms = 0, position = 0;
    int missed = 0;
    while (std::scanf("%lf %lf %d", &time_ms, &position, &missed) == 3)
        refreshes.push_back({time_ms * 1e6, position, missed != 0});
    if (refreshes.size() < 2) {
        std::fprintf(stderr, "cadence_figures: fewer than two refreshes\n");
        return 1;
    }
    std::printf("%s\n", describe_cadence(measure_cadence(refreshes, frame_period)).c_str());
    return 0;
}
