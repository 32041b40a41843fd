// How evenly a display stepped through the show's frames while they scrolled a row each: the
// figures of the presentation tests, for simulated displays and for the browser page in a
// real Chromium (cadence-figures).
#pragma once

#include <string>
#include <vector>

// One refresh as the viewer saw it.
struct seen_refresh {
    double time;      // its scan-out time, ns
    double position;  // the frame it showed; with blended motion, the older frame's number
                      // plus the newer one's weight
    bool missed;      // the output missed it: the display showed the refresh before it again
};

struct cadence_figures {
    double seconds = 0;
    double display_hz = 0;   // fitted to the refreshes' times
    int refreshes = 0;
    int missed = 0;
    int stalls = 0;          // refreshes that showed no new frame where the show had moved on
    int skipped = 0;         // frames of the stretch that no refresh showed (but a missed one)
    int irregular = 0;       // steps out of the most even pattern the rates allow
    double rms_rows = 0;     // the shown position against the ideal one, its steady lag removed
    double lag_frames = 0;   // that steady lag
    int steps[4] = {};       // refreshes that moved on by 0, 1, 2, 3 or more frames
    int shortest_gap = 0;    // the fewest and most refreshes between two steps of two frames
    int longest_gap = 0;
};

// The figures of the refreshes, for frames `frame_period` ns apart.
cadence_figures measure_cadence(const std::vector<seen_refresh>& refreshes, double frame_period);

// One line of them: stalls, skips and irregular steps a second, the RMS error, the steps.
std::string describe_cadence(const cadence_figures& figures);
