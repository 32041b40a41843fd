// What the generated parts should show, computed straight from their definitions.

#include "reference.h"

#include "core/pcx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

// Entries run from 0 to 64: the sine never goes below -1, so the cast only ever drops a fraction.
int wave_entry(int k, int i)
{
    // The shortened pi matters: for k = 4, i = 64 the sine falls just below zero and the entry is
    // 31, where a more exact pi could give 32.
    return static_cast<int>(32.0 * (1.0 + std::sin(k * i * 3.1415926535898 / 256.0)));
}

uint8_t plasma_value(const plasma_settings& s, int n, int x, int y)
{
    const int f = n - 1;
    // The & 255 keeps falling phases inside the table: on frame 2, f = 1 and -2 * f becomes 254.
    const int sum = wave_entry(s.k, (f + s.ra * y) & 255) + wave_entry(s.k, (-2 * f + s.rb * y) & 255) +
                    wave_entry(s.k, (3 * f + x) & 255) + wave_entry(s.k, (-4 * f + 2 * x) & 255);
    // Four entries can add up to 256, which wraps to 0; with mask 0x7F a sum of 149 gives 21.
    return static_cast<uint8_t>(sum & 255 & s.mask);
}

std::vector<uint8_t> plasma_frame(const plasma_settings& s, int n)
{
    std::vector<uint8_t> frame(frame_pixels);
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x)
            frame[y * frame_width + x] = plasma_value(s, n, x, y);
    return frame;
}

source_picture read_source_picture(const std::string& path_in_tree)
{
    source_picture source;
    source.pixels.assign(frame_allocation, 0);
    // pic borrows the vector's buffer, so a copy of the struct would still point into the
    // original's.
    source.pic.pixels = source.pixels.data();
    const std::string path = std::string(DEMO_SOURCE_DIR) + "/" + path_in_tree;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // The failure is recorded without stopping the test, and the caller gets an all-zero
        // picture.
        ADD_FAILURE() << "cannot open " << path;
        return source;
    }
    decode_pcx(file, source.pic, frame_pixels);
    std::fclose(file);
    source.pixels.resize(frame_pixels);
    return source;
}

// Compares palette indices, not colours; expected must hold at least frame_pixels values. Index
// 642 is reported as (2, 2).
std::string first_difference(const frame_image& frame, const std::vector<uint8_t>& expected)
{
    if (frame.width != frame_width || frame.height != frame_height)
        return "the frame is " + std::to_string(frame.width) + "x" + std::to_string(frame.height);
    for (int i = 0; i < frame_pixels; ++i)
        if (frame.pixels[i] != expected[i])
            return "(" + std::to_string(i % frame_width) + ", " + std::to_string(i / frame_width) + ") is " +
                   std::to_string(frame.pixels[i]) + ", expected " + std::to_string(expected[i]);
    return "";
}

part_run run_part(const std::string& name, const std::vector<int>& loop_frames, int lag,
                  const std::vector<std::string>& extra)
{
    // With --part the part starts at once after the music start, in the first refresh
    // period: its window opens on frame 0.
    constexpr int64_t expected_window = 0;
    std::string list;
    // Loop frames 1 and 5 with lag -1 become "0,4".
    for (int k : loop_frames)
        list += (list.empty() ? "" : ",") + std::to_string(expected_window + k + lag);
    std::vector<std::string> args = {"--part", name};
    if (!list.empty()) {
        args.push_back("--frames");
        args.push_back(list);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    part_run part{run_capture(args), -1, lag};
    part.window_open = part.run.first("window_open").frame;
    // If the window opened on another frame, loop_frame would ask for frames that were not
    // written.
    EXPECT_EQ(part.window_open, expected_window) << "the frames asked for are not the loop frames";
    return part;
}
