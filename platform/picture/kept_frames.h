// The frames an output keeps for the display refreshes to come: the newest complete ones, each
// with when it was on the VGA's screen; and which of them a refresh shows, by the presentation
// rule (presentation.h). The window and the browser page keep theirs here.
#pragma once

#include "compose.h"
#include "presentation.h"

#include "platform/machine/clock.h"
#include "platform/machine/vga_view.h"

#include <cstdint>
#include <vector>

constexpr int kept_frame_count = 8;

struct kept_frame {
    std::vector<uint8_t> pixels;
    uint8_t dac[768] = {};
    vga_view view{};          // the frame, its pixels and DAC in this record
    int64_t number = -1;
    frame_span span{};
    uint32_t generation = 0;  // the mode sets before it: frames of two parts never mix
    uint32_t content = 0;     // the same for frames that look the same
    bool held = false;        // shown now: not to be overwritten
};

struct kept_frames {
    // Two more records than are kept: the two a refresh shows may be older than every kept one.
    kept_frame records[kept_frame_count + 2];
    int order[kept_frame_count] = {};  // the kept records, oldest first
    int count = 0;
    uint32_t contents = 0;
};

// Frame n, complete, as the card holds it; `generation` counts the mode sets.
void keep_frame(kept_frames& kept, int64_t n, const vga_view& view, clock_time from, clock_time until,
                uint32_t generation);
// The frames kept are not chosen again; the ones shown now stay held until others are.
void forget_frames(kept_frames& kept);

// What a refresh shows: a kept frame, and the one before it mixed in for blended motion.
struct refresh_picture {
    const kept_frame* frame = nullptr;  // null: nothing kept yet
    const kept_frame* older = nullptr;
    int older_weight = 0;
    shown_picture shown() const;
};

// The picture for a refresh that scans out at `scan_out` on the show's clock, by the rule; the
// frames it shows are held until another refresh shows others. A part's first frame and a
// palette jump show whole.
refresh_picture choose_refresh_picture(kept_frames& kept, presentation& rule, int64_t scan_out,
                                       double display_period, bool blend);
// The newest frame kept, held.
refresh_picture newest_picture(kept_frames& kept);
// Whether two pictures look the same.
bool same_picture(const refresh_picture& a, const refresh_picture& b);
