// What the picture parts' tests share: the committed pictures decoded the way the show
// decodes them (so an expectation follows whatever pictures the tree holds), one part run
// through the capture tool, and frames as plain pixel and palette arrays.
#pragma once

#include "core/pcx.h"
#include "core/types.h"
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

struct picture_file {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;   // 768 bytes, DAC units
};

// `path` is relative to the source tree, e.g. "parts/logo.pcx".
inline picture_file decode_picture_file(const std::string& path, int pixel_count = frame_pixels)
{
    picture_file out;
    out.pixels.assign(static_cast<size_t>(pixel_count), 0);
    out.palette.assign(palette_bytes, 0);
    picture pic{};
    pic.pixels = out.pixels.data();
    const std::string full = std::string(DEMO_SOURCE_DIR) + "/" + path;
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        ADD_FAILURE() << "cannot open " << full;
        return out;
    }
    decode_pcx(file, pic, pixel_count);
    std::fclose(file);
    out.palette.assign(pic.palette, pic.palette + palette_bytes);
    return out;
}

inline capture_run run_part(const std::string& part, std::vector<std::string> extra = {})
{
    std::vector<std::string> args = {"--part", part};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_capture(args);
}

// The retrace at which the part set its display mode; its set-up takes no time after that.
inline int64_t set_up_frame(const capture_run& run)
{
    for (const log_event& e : run.all("mode"))
        if (e.number("mode") != 0)
            return e.frame;
    ADD_FAILURE() << "no graphics mode was set";
    return -1;
}

// A frame's palette in DAC units.
inline std::vector<uint8_t> dac_palette(const frame_image& frame)
{
    std::vector<uint8_t> dac(frame.palette.size());
    for (size_t i = 0; i < dac.size(); ++i)
        dac[i] = static_cast<uint8_t>(frame.palette[i] >> 2);
    return dac;
}

// Equal pixel arrays of a 320-wide image, or where the first difference lies.
inline ::testing::AssertionResult same_pixels(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& expected)
{
    if (shown.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes " << shown.size() << " and " << expected.size();
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i] && differ++ == 0)
            first = i;
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, the first at column " << first % frame_width
                                         << ", row " << first / frame_width << ": " << int{shown[first]}
                                         << " instead of " << int{expected[first]};
}
