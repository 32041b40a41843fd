// The frames the window keeps for the display refreshes to come: the newest complete ones, each
// with when it was on the VGA's screen, and the ones a refresh shows now. Internal to the
// window.
#pragma once

#include "platform/machine/clock.h"
#include "platform/machine/vga.h"
#include "platform/picture/presentation.h"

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

// Frame n, complete, as the card holds it; `generation` counts the mode sets.
void keep_frame(int64_t n, const vga_view& view, clock_time from, clock_time until, uint32_t generation);
// The frames kept, oldest first, with their spans: how many.
int kept_frames(const kept_frame** frames, frame_span* spans);
// The frames the window shows now stay until others are shown.
void hold_frames(const kept_frame* frame, const kept_frame* older);
void forget_frames();
