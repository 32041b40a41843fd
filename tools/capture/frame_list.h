// Frame numbers and frame lists on the capture tool's command line.
#pragma once

#include "platform/outputs/capture/capture.h"

#include <cstdint>

// Frame numbers on the command line: decimal, at most this.
constexpr int64_t capture_max_frame = int64_t{1} << 40;
// Reads a frame number at p and moves p past it; false when there is none or it is too large.
bool parse_frame_number(const char*& p, int64_t* value);

// Parses a frame list such as "1-10,250" or "all" into the options; false when it is malformed.
bool parse_frame_list(const char* text, capture_options* options);
