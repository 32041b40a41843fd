#include "frame_list.h"

#include <cstring>

bool parse_frame_number(const char*& p, int64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > capture_max_frame)
            return false;
        ++p;
    }
    *value = v;
    return true;
}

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
