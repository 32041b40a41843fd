// The timeline bar over the foot of the picture.

#include "timeline_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// In dots of the overlay's font: the panel's margins and padding, a line of letters, the gap
// below it and the bar with the marks that stand above and below its track.
constexpr int margin = 8, pad_x = 4, pad_y = 3, letters_h = 9, gap = 4, mark_h = 5, track_h = 3;
constexpr int panel_h = pad_y + letters_h + gap + mark_h + pad_y;
constexpr uint32_t panel_colour = 0xB0000000;   // the status overlay's
constexpr uint32_t edge_colour = 0x70FFFFFF;    // the panel's outline, so that it shows on black
constexpr uint32_t track_colour = 0xFF585858;   // the time to come
constexpr uint32_t gone_colour = 0xFFE8E8E8;    // the time gone
constexpr uint32_t mark_colour = 0xFFFFB030;    // a part's start: amber on grey and on white
constexpr uint32_t head_colour = 0xFFFFFFFF;

void fill(status_image* image, int x, int y, int w, int h, uint32_t colour)
{
    for (int row = std::max(y, 0); row < std::min(y + h, image->h); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, image->w); ++col)
            image->pixels[static_cast<size_t>(row) * image->w + col] = colour;
}

int64_t clamp_time(const timeline_parts& parts, int64_t now_ms) { return std::clamp<int64_t>(now_ms, 0, parts.length_ms); }

// Where time t falls along a track `w` pixels long.
int along(const timeline_parts& parts, int64_t t, int w)
{
    return static_cast<int>(clamp_time(parts, t) * (w - 1) / std::max<int64_t>(parts.length_ms, 1));
}

void print_minutes(int64_t ms, char* text, int size)
{
    const int64_t s = ms / 1000;
    std::snprintf(text, static_cast<size_t>(size), "%02lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
}

}  // namespace

int find_timeline_part(const timeline_parts& parts, int64_t now_ms)
{
    int found = -1;
    for (int i = 0; i < parts.count; ++i)
        if (parts.start_ms[i] >= 0 && parts.start_ms[i] <= now_ms)
            found = i;
    return found;
}

void format_timeline_time(const timeline_parts& parts, int64_t now_ms, char* text, int size)
{
    char now[24], length[24];
    print_minutes(clamp_time(parts, now_ms), now, sizeof now);
    print_minutes(parts.length_ms, length, sizeof length);
    std::snprintf(text, static_cast<size_t>(size), "%s / %s", now, length);
}

void render_timeline_bar(const timeline_parts& parts, int64_t now_ms, const screen_rect& picture,
                         status_image* image)
{
    *image = status_image{};
    const int dot = status_dot_size(picture);
    if (parts.length_ms <= 0 || picture.w < 2 * (margin + pad_x) * dot + 2 || picture.h < (panel_h + margin) * dot)
        return;
    image->w = picture.w - 2 * margin * dot;
    image->h = panel_h * dot;
    image->x = picture.x + margin * dot;
    image->y = picture.y + picture.h - (margin + panel_h) * dot;
    image->pixels.assign(static_cast<size_t>(image->w) * image->h, panel_colour);
    fill(image, 0, 0, image->w, 1, edge_colour);
    fill(image, 0, image->h - 1, image->w, 1, edge_colour);
    fill(image, 0, 1, 1, image->h - 2, edge_colour);
    fill(image, image->w - 1, 1, 1, image->h - 2, edge_colour);

    char line[160];
    format_timeline_time(parts, now_ms, line, sizeof line);
    const int part = find_timeline_part(parts, clamp_time(parts, now_ms));
    if (part >= 0)
        std::snprintf(line + std::strlen(line), sizeof line - std::strlen(line), "   %s", parts.names[part]);
    draw_status_text(image, line, pad_x * dot, pad_y * dot, dot);

    const int track_x = pad_x * dot, track_w = image->w - 2 * pad_x * dot;
    const int mark_y = (pad_y + letters_h + gap) * dot;
    const int track_y = mark_y + (mark_h - track_h) / 2 * dot;
    const int head = along(parts, now_ms, track_w);
    fill(image, track_x, track_y, track_w, track_h * dot, track_colour);
    fill(image, track_x, track_y, head + 1, track_h * dot, gone_colour);
    for (int i = 0; i < parts.count; ++i)
        if (parts.start_ms[i] > 0)
            fill(image, track_x + along(parts, parts.start_ms[i], track_w), mark_y, dot, mark_h * dot, mark_colour);
    fill(image, track_x + head - dot, mark_y, 3 * dot, mark_h * dot, head_colour);
}
