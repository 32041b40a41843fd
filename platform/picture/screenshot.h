// Screenshots into the current directory, as quobind-NNN.png with the first free number (an
// existing file is never replaced). Internal to the platform layer.
#pragma once

#include "platform/machine/vga.h"

// The screen as a window of w x h pixels shows it: the picture at 4:3 inside its overscan
// border, scaled crisply, without the window's black bars; never with the picture smaller
// than 960x720. Returns false when nothing was written.
bool write_screenshot_as_seen(const vga_view& view, int w, int h);
// The raw frame: video memory as 8-bit indexes with the DAC as the palette.
bool write_screenshot_raw(const vga_view& view);
