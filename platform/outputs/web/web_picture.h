// The page's picture: the frames kept for the display's refreshes, and at each refresh
// (requestAnimationFrame, through web_refresh) the one the presentation rule chooses, handed
// to the page to draw. Internal to the browser page's output.
#pragma once

#include "platform/machine/clock.h"
#include "platform/machine/vga_view.h"

#include <cstdint>

struct page_picture_options {
    bool hashes = false;  // each frame handed over with its hash (the play test)
    bool blend = false;   // --motion blend
    bool crt = false;     // --crt
    bool gentle = false;  // --gentle
};

void start_page_picture(const page_picture_options& options);
// Frame n is complete: kept for the refreshes to come.
void keep_page_frame(int64_t n, const vga_view& view, clock_time from, clock_time until);
// A mode set: frames of two modes never mix.
void note_page_mode();
// Time spent handing pictures to the page, ms.
double page_picture_ms();
