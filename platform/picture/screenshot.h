// Screenshots into the current directory, as quobind-NNN.png with the first free number (an
// existing file is never replaced). Internal to the platform layer.
#pragma once

#include "compose.h"

#include "platform/machine/vga.h"

// What a window of w x h pixels shows: the picture at 4:3 inside its overscan border, scaled
// crisply (two frames mixed for blended motion), without the window's black bars; never with
// the picture smaller than 960x720. Returns false when nothing was written.
bool write_screenshot_as_seen(const shown_picture& shown, int w, int h);
inline bool write_screenshot_as_seen(const vga_view& view, int w, int h)
{
    return write_screenshot_as_seen(shown_picture{view, vga_view{}, 0}, w, h);
}
// The raw frame: video memory as 8-bit indexes with the DAC as the palette.
bool write_screenshot_raw(const vga_view& view);
