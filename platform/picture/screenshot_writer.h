// Screenshots made off the show's thread: the show's thread only copies the screen (64 or
// 300 KB) and goes on; a thread of its own scales, encodes and writes it (tens of
// milliseconds, several frames), so that no frame of the show is late. Screenshots are
// written in the order they were asked for. Internal to the platform layer.
#pragma once

#include "compose.h"

#include "platform/machine/vga_view.h"

#include <string>

// F12: what a window of w x h pixels shows (write_screenshot_as_seen).
void queue_screenshot_as_seen(const shown_picture& shown, int w, int h);
// Shift+F12: the raw frame (write_screenshot_raw).
void queue_screenshot_raw(const vga_view& view);
// What became of the next screenshot done since the last call, in words for the viewer
// (screenshot_outcome's text); false when none is done.
bool take_screenshot_outcome(std::string* text);
// Waits until every screenshot asked for is written, and ends the thread (at the end of the
// show, so that none asked for is lost).
void finish_screenshots();
