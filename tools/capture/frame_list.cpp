// The capture tool's frame lists, video sizes and pauses, read with the programs' number reader.

#include "frame_list.h"

#include <cstring>

bool parse_frame_number(const char*& p, int64_t* value) { return parse_whole_number(p, capture_max_frame, value); }

bool parse_frame_list(const char* text, capture_options* options)
{
    if (std::strcmp(text, "all") == 0) {
        options->all_frames = true;
        return true;
    }
    const char* p = text;
    // "1-10,250" gives the ranges 1 to 10 and 250 to 250. A number must follow each comma, so a
    // trailing one fails. Ranges read before a mistake stay in the options, so a caller must not
    // use them after false.
    for (;;) {
        capture_range range{};
        if (!parse_frame_number(p, &range.first))
            return false;
        range.last = range.first;
        if (*p == '-') {
            ++p;
            if (!parse_frame_number(p, &range.last) || range.last < range.first)
                return false;
        }
        options->frames.push_back(range);
        if (*p == '\0')
            return true;
        if (*p++ != ',')
            return false;
    }
}

bool parse_video_size(const char* text, int* width, int* height)
{
    // Checks the form only; the smallest and largest sizes and evenness are left to the caller.
    return parse_number_pair(text, 'x', 0, video_size_digits_max, width, height);
}

bool parse_seconds(const char* text, int64_t max_seconds, int64_t* nanoseconds)
{
    const char* p = text;
    int64_t milliseconds = 0;
    // Counted in whole milliseconds, with no floating point: "0.25" becomes 250, then 250,000,000
    // ns.
    if (!parse_decimal_number(p, 3, max_seconds * 1000, &milliseconds) || *p != '\0')
        return false;
    *nanoseconds = milliseconds * 1000000;
    return true;
}
