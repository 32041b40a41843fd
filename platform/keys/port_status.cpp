// What the port tells its viewer on the screen when its state changes.

#include "port_status.h"

#include "platform/machine/output.h"

#include <algorithm>
#include <cstdio>

namespace {

// Keeps one message slot per status kind, so a new message replaces the last of its kind, and
// builds from these slots and the key help the lines an overlay draws. Nothing is removed when its
// time runs out: each query tests the age against the caller's clock.
struct status_line {
    char text[96] = "";
    uint64_t shown_at = 0;
    bool set = false;
};

status_line lines_by_kind[static_cast<int>(status_kind::count)];
uint64_t changes = 0;
bool pause_held = false;
// Borrowed pointers, unlike the status texts, which are copied: the strings given to set_key_help
// must outlive their use here.
const char* help_lines[key_help_most_lines] = {};
int help_count = 0;
bool help_shown = false;

bool showing(const status_line& line, uint64_t now_ms)
{
    // A held pause line outlasts its time only while the machine is paused; after that its age
    // decides again.
    if (&line == &lines_by_kind[static_cast<int>(status_kind::pause)] && pause_held && line.set && machine_is_paused())
        return true;
    return line.set && now_ms - line.shown_at < status_shown_ms;
}

}  // namespace

void show_status(status_kind kind, const char* text, uint64_t now_ms)
{
    status_line& line = lines_by_kind[static_cast<int>(kind)];
    std::snprintf(line.text, sizeof line.text, "%s", text);
    line.shown_at = now_ms;
    line.set = true;
    // A new pause message drops the hold, so hold_pause_status has to come after show_status.
    if (kind == status_kind::pause)
        pause_held = false;
    ++changes;
}

void hold_pause_status()
{
    pause_held = true;
    ++changes;
}

void set_key_help(const char* const* lines, int count)
{
    help_count = std::min(count, key_help_most_lines);
    for (int i = 0; i < help_count; ++i)
        help_lines[i] = lines[i];
    ++changes;
}

void toggle_key_help()
{
    help_shown = !help_shown && help_count > 0;
    ++changes;
}

bool key_help_shown() { return help_shown; }

int current_overlay(uint64_t now_ms, const char* lines[overlay_most_lines])
{
    int count = 0;
    if (help_shown) {
        for (int i = 0; i < help_count; ++i)
            lines[count++] = help_lines[i];
    }
    const char* status[status_most_lines];
    const int shown = current_status(now_ms, status);
    // The blank line separates help from status, and appears only when both are there.
    if (shown > 0 && count > 0)
        lines[count++] = "";
    for (int i = 0; i < shown; ++i)
        lines[count++] = status[i];
    return count;
}

int current_status(uint64_t now_ms, const char* lines[status_most_lines])
{
    const status_line* shown[static_cast<int>(status_kind::count)];
    int count = 0;
    for (const status_line& line : lines_by_kind)
        if (showing(line, now_ms))
            shown[count++] = &line;
    std::stable_sort(shown, shown + count, [](const status_line* a, const status_line* b) { return a->shown_at < b->shown_at; });
    // Oldest come first, so skipping from the front keeps the newest: with three showing and room
    // for two, first is 1.
    const int first = std::max(0, count - status_most_lines);
    for (int i = first; i < count; ++i)
        lines[i - first] = shown[i]->text;
    return count - first;
}

const char* current_status_of(status_kind kind, uint64_t now_ms)
{
    const status_line& line = lines_by_kind[static_cast<int>(kind)];
    return showing(line, now_ms) ? line.text : nullptr;
}

uint64_t status_generation(uint64_t now_ms)
{
    // The changes so far, and which lines still show.
    uint64_t shown = 0;
    for (int i = 0; i < static_cast<int>(status_kind::count); ++i)
        if (showing(lines_by_kind[i], now_ms))
            shown |= uint64_t{1} << i;
    // A line that expires changes the value though no call was made. With 3 changes, only kind 0
    // showing and help open, it is 768 + 2 + 1 = 771. Bits 1 to 7 have room for seven kinds.
    return changes << 8 | shown << 1 | (help_shown ? 1 : 0);
}
