// Which of the show's frames each refresh of the viewer's display shows: the frame that was on
// the emulated VGA's screen at the refresh's scan-out time, a fixed latency earlier, so that a
// display at any rate steps through the frames in the most even pattern its rate allows (at
// 60 Hz one or two frames a refresh in a fixed pattern, never none; at 120 Hz and above every
// frame). The display's refresh clock is fitted to the time stamps of its refreshes where the
// output has them (vsync, requestAnimationFrame), or runs at its mode's rate where it has none.
// Pure functions of times in nanoseconds: the window and the browser page both use them; the
// capture tool keeps every frame as it is.
#pragma once

#include <cstdint>

// The display's refreshes: refresh k (counted from `origin`) scans out at origin + k * period.
struct refresh_clock {
    static constexpr int fit_size = 128;   // about two seconds of refreshes at 60 Hz
    double period = 0;                     // ns, fitted (or the mode's)
    double origin = 0;                     // a refresh's scan-out time, fitted
    double nominal = 0;                    // the mode's period, 0 when unknown
    // The time stamps the fit is made over, each with its refresh's number from `origin`.
    double stamps[fit_size] = {};
    double numbers[fit_size] = {};
    int count = 0;
    int next = 0;
    int strays = 0;      // stamps in a row that lie far off the fit
    double last_stamp = 0;
    double last_number = 0;
};

// A clock at the mode's rate (0 when the system does not say), its phase from `now`.
void start_refresh_clock(refresh_clock& clock, double hz, int64_t now);
// A refresh's time stamp as the output saw it (with its jitter): the fit takes it in. A
// refresh the output missed leaves a gap, which the numbering bridges. Stamps far off the fit
// are passed over; several in a row (the display's mode changed) start the fit anew.
void note_refresh(refresh_clock& clock, int64_t stamp);
// The scan-out time of the first refresh after `t`.
int64_t refresh_after(const refresh_clock& clock, int64_t t);
// The display's refresh rate as fitted, in Hz.
double refresh_hz(const refresh_clock& clock);

// When a show frame was on the VGA's screen: from its retrace to the next, on the show's clock.
struct frame_span {
    int64_t from, until;
};

// What a refresh shows: a frame, with the frame before it mixed in by older_weight / 256 for
// blended motion (0: the frame alone).
struct frame_choice {
    int frame = 0;         // an index into the caller's spans
    int older_weight = 0;  // 0..255
};

// The rule's state between refreshes.
struct presentation {
    int64_t lead = 0;    // how long before its scan-out a refresh's picture is chosen
    int64_t offset = 0;  // extra latency that keeps refreshes clear of the show's frame changes
};

// The latency of the picture behind the VGA's screen: one show frame (a frame is complete by
// the time the next one begins, however the show paces it) and the output's lead.
int64_t presentation_latency(const presentation& rule, int64_t frame_period);

// The frame for a refresh that scans out at `scan_out` (on the show's clock) from `count`
// complete frames, oldest first, each one's span following the one before: the one that was on
// the VGA's screen a latency earlier, or the newest when that one is not complete yet. With
// `blend`, the frame before it is mixed in by how far that moment lies from the frame's end.
// `display_period` is the display's refresh period: when it is within 0.5% of the show's frame
// period or half of it, the rule keeps its refreshes half-way between two frame changes.
frame_choice choose_frame(presentation& rule, const frame_span* spans, int count, int64_t scan_out,
                          double display_period, bool blend);

// The display mode a fullscreen window takes for --refresh auto: the index among `count`
// modes (each w x h at hz) of the one at 70 or 140 Hz (within 0.5% of the show's 70.086 Hz or
// twice it) closest in size to the desktop's w x h, or -1 when none is.
struct display_mode_rate {
    int w, h;
    double hz;
};
int choose_show_rate_mode(const display_mode_rate* modes, int count, int desktop_w, int desktop_h);
