// The numbers on the capture tool's command line: frame numbers and frame lists, the video's
// size and a pause's seconds. Every number is plain decimal digits, with no sign, space, base
// prefix or exponent, and the whole value must be one.
#pragma once

#include "programs/numbers.h"
#include "platform/outputs/capture/capture.h"

#include <cstdint>

// A frame number at p, at most capture_max_frame (numbers.h), and p moved past it; false when
// there are no digits or the number is larger.
bool parse_frame_number(const char*& p, int64_t* value);

// Parses a frame list such as "1-10,250" or "all" into the options; false when it is malformed.
bool parse_frame_list(const char* text, capture_options* options);

// "WxH", two whole numbers of at most video_size_digits_max; false for anything else.
bool parse_video_size(const char* text, int* width, int* height);

// Seconds with up to three decimals ("2", "0.25"), at most `max_seconds`, as nanoseconds.
bool parse_seconds(const char* text, int64_t max_seconds, int64_t* nanoseconds);
