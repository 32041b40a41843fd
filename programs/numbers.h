// The numbers the programs read from their command lines and the settings file, and the capture
// tool from its own: one way to read them and one place for their limits. Every number is plain
// decimal digits, with no space, base prefix or exponent; a sign only where a value may be
// negative; decimals only where a value has them.
#pragma once

#include <cstdint>

// The limits of what is read.
constexpr int window_size_max = 16384;     // a window's width or height, in pixels
constexpr int window_position_max = 65536; // a window's place, either way from the desktop's origin
constexpr int volume_max = 100;            // the volume, 0 to this, with at most one decimal
constexpr int display_number_max = 63;     // the display (monitor) a window opens on, from 0
constexpr int64_t capture_max_frame = int64_t{1} << 40;  // a frame number of the capture tool
constexpr int video_size_digits_max = 99999;             // either side of a video size, read before its bounds
constexpr int video_width_min = 64, video_height_min = 48;       // a video's size, in even numbers
constexpr int video_width_max = 7680, video_height_max = 4320;
constexpr int pause_seconds_max = 3600;                  // a pause of the capture tool

// Reads the decimal digits at p, a number of at most `max`, and moves p past them; false when
// there are none or the number is larger.
bool parse_whole_number(const char*& p, int64_t max, int64_t* value);

// Reads a number with up to `decimals` decimals at p ("2", "0.25"), as a whole number of
// 10^-decimals (0.25 with 3 decimals: 250), at most `max` in those units; moves p past it.
// False for no digits, a dot with no digit after it, more decimals or a larger number.
bool parse_decimal_number(const char*& p, int decimals, int64_t max, int64_t* value);

// A whole number in [low, high] that is all of `text` (a leading '-' where low is negative).
bool parse_whole_text(const char* text, int low, int high, int* value);

// Two whole numbers in [low, high] with `between` between them and nothing else: "800x600".
bool parse_number_pair(const char* text, char between, int low, int high, int* a, int* b);

// A window's size, WxH, each side from 1 to window_size_max.
bool parse_window_size_text(const char* text, int* width, int* height);

// The volume, 0 to volume_max with at most one decimal ("70.8"), that is all of `text`.
bool parse_volume_text(const char* text, float* volume);

// A time of the show as [M:]SS[.d]: minutes and seconds (after a colon, the seconds 00 to 59
// in two digits) with up to three decimals, in milliseconds; false when it is none.
bool parse_show_time(const char* text, int64_t* ms);
