// Screenshots into a folder (the current one unless set), as quobind-NNN.png with the first
// free number (an existing file is never replaced). Internal to the platform layer.
#pragma once

#include "compose.h"

#include "platform/machine/vga_view.h"

#include <string>

// The folder the screenshots go to, made when the first one is written; empty: the current one.
// Set before the first screenshot is asked for.
void set_screenshot_folder(const std::string& folder);

// What became of a screenshot, in words for the viewer: "screenshot saved as
// /home/ann/Pictures/quobind-003.png"
// or "screenshot not saved: No space left on device".
struct screenshot_outcome {
    bool written = false;
    std::string text;
};

// What a window of w x h pixels shows: the picture at 4:3 inside its overscan border, scaled
// crisply (two frames mixed for blended motion), without the window's black bars; never with
// the picture smaller than 960x720. Returns false when nothing was written; a file that could
// not be written whole (a full disk) is removed.
bool write_screenshot_as_seen(const shown_picture& shown, int w, int h, screenshot_outcome* outcome = nullptr);
inline bool write_screenshot_as_seen(const vga_view& view, int w, int h, screenshot_outcome* outcome = nullptr)
{
    return write_screenshot_as_seen(shown_picture{view, vga_view{}, 0}, w, h, outcome);
}
// The raw frame: video memory as 8-bit indexes with the DAC as the palette.
bool write_screenshot_raw(const vga_view& view, screenshot_outcome* outcome = nullptr);
