// What the generated parts should show, computed straight from their definitions, and the
// runs of the capture tool that show what they do.
#pragma once

#include "core/types.h"
#include "support/capture_run.h"

#include <cstdint>
#include <string>
#include <vector>

// Wave table entry i: trunc(32 (1 + sin(k i P / 256))) with the show's P = 3.1415926535898.
int wave_entry(int k, int i);

// The four-wave plasma of the n-th frame of a part (n from 1): the phases are 0 on frame 1
// and have advanced by (+1, -2, +3, -4) for every frame since.
struct plasma_settings {
    int ra, rb;
    uint8_t mask;
    int k;
};
uint8_t plasma_value(const plasma_settings& s, int n, int x, int y);
std::vector<uint8_t> plasma_frame(const plasma_settings& s, int n);

// A picture of the tree decoded as the parts decode it; pixels holds the 320x200 image.
struct source_picture {
    picture pic{};
    std::vector<uint8_t> pixels;
};
source_picture read_source_picture(const std::string& path_in_tree);

// Where the first difference between a captured frame and the expected image lies, or "" if
// there is none.
std::string first_difference(const frame_image& frame, const std::vector<uint8_t>& expected);

// One run of a single part. Loop frame k (from 1) of the part is shown on capture frame
// window_open + k + lag: lag 0 for a part that waits for the start of a retrace and then
// shows; +1 for the mosaic plasma, which shows after the end of the retrace, so its frame is
// complete only at the next wait; -1 for the blob trail zoom, which shows and then waits.
struct part_run {
    capture_run run;
    int64_t window_open = -1;
    int lag = 0;
    int64_t capture_frame(int k) const { return window_open + k + lag; }
    frame_image loop_frame(int k) const { return read_frame(run, capture_frame(k)); }
};

// Runs the part with the given loop frames written (before the run the window's frame is not
// known, so the frames are asked for relative to it, which the tool's log then confirms).
part_run run_part(const std::string& name, const std::vector<int>& loop_frames, int lag = 0,
                  const std::vector<std::string>& extra = {});
