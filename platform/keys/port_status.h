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
// Changes whenever the lines to show do (one added, replaced or gone, the key help shown or
// hidden), so that an output draws the overlay again only then.
uint64_t status_generation(uint64_t now_ms);
// The pause's line stays while the show is paused, once a key paused it.
void hold_pause_status();

// The key help: the program's list of its keys, one line a key (the same table --help prints),
// shown over the picture from one press of F1 or "?" to the next.
constexpr int key_help_most_lines = 24;
void set_key_help(const char* const* lines, int count);
void toggle_key_help();
bool key_help_shown();
// Everything the overlay shows at `now_ms`: the key help while it shows, then the status lines.
constexpr int overlay_most_lines = key_help_most_lines + 1 + status_most_lines;
int current_overlay(uint64_t now_ms, const char* lines[overlay_most_lines]);
