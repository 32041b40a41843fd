// The numbers on the capture tool's command line: frame numbers, frame lists, sizes.

#include "frame_list.h"

#include <cstring>

bool parse_whole_number(const char*& p, int64_t max, int64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > max)
            return false;
        ++p;
    }
    *value = v;
    return true;
}

bool parse_frame_number(const char*& p, int64_t* value) { return parse_whole_number(p, capture_max_frame, value); }

bool parse_frame_list(const char* text, capture_options* options)
{
    if (std::strcmp(text, "all") == 0) {
        options->all_frames = true;
        return true;
    }
    const char* p = text;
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
    const char* p = text;
    int64_t w = 0, h = 0;
    if (!parse_whole_number(p, 99999, &w) || *p++ != 'x' || !parse_whole_number(p, 99999, &h) || *p != '\0')
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool parse_seconds(const char* text, int64_t max_seconds, int64_t* nanoseconds)
{
    const char* p = text;
    int64_t seconds = 0;
    if (!parse_whole_number(p, max_seconds, &seconds))
        return false;
    int64_t milliseconds = 0;
    if (*p == '.') {
        ++p;
        const char* decimals = p;
        for (int digits = 0; digits < 3; ++digits)
            milliseconds = milliseconds * 10 + (*p >= '0' && *p <= '9' ? *p++ - '0' : 0);
        if (p == decimals)
            return false;
    }
    if (*p != '\0' || seconds * 1000 + milliseconds > max_seconds * 1000)
        return false;
    *nanoseconds = (seconds * 1000 + milliseconds) * 1000000;
    return true;
}
