// What the port tells its viewer on the screen: each change of its state (the pause, the
// sound's mute and volume, a screenshot, the picture's settings, a jump to another part) as
// a line shown for two seconds in the status overlay (platform/picture/status_overlay.h),
// drawn over the picture by the window and the browser page alike. One line a kind: a new
// one replaces the one before (the volume as it steps). On the show's thread.
#pragma once

#include <cstdint>

enum class status_kind : uint8_t { pause, sound, screenshot, picture, motion, part, count };

constexpr uint64_t status_shown_ms = 2000;
constexpr int status_most_lines = 4;

void show_status(status_kind kind, const char* text, uint64_t now_ms);
// The lines to show at `now_ms`, oldest first, at most status_most_lines; returns how many.
// They stay valid until the next show_status.
int current_status(uint64_t now_ms, const char* lines[status_most_lines]);
// The latest line of a kind while it shows, or null.
const char* current_status_of(status_kind kind, uint64_t now_ms);
// Changes whenever the lines to show do (one added, replaced or gone), so that an output
// draws the overlay again only then.
uint64_t status_generation(uint64_t now_ms);
