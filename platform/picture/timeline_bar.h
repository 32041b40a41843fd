// The timeline bar: a thin panel along the foot of the picture with the show's time, its
// length, the part running now by its plain name, and a bar of the time gone with a mark at
// each part's start. Drawn like the status overlay (status_overlay.h), over the finished
// picture and never into the show's frames, screenshots or captures.
#pragma once

#include "scale.h"
#include "status_overlay.h"

#include <cstdint>

// The show's parts along its time: their plain names and starts (milliseconds from the
// program's start; a negative start: the part does not run in this show), and its length.
struct timeline_parts {
    const char* const* names = nullptr;
    const int64_t* start_ms = nullptr;
    int count = 0;
    int64_t length_ms = 0;
};

// The part running at `now_ms`: the last that began by then, or -1 when none has.
int find_timeline_part(const timeline_parts& parts, int64_t now_ms);

// "MM:SS / MM:SS" for now and the length, now clamped to the show.
void format_timeline_time(const timeline_parts& parts, int64_t now_ms, char* text, int size);

// Lays out and draws the bar at the show's time `now_ms` for an output whose picture lies at
// `picture`; nothing (w 0) when the show has no length.
void render_timeline_bar(const timeline_parts& parts, int64_t now_ms, const screen_rect& picture,
                         status_image* image);
