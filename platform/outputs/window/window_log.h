// The real-time show's record of what ran when, for tests and for looking into a run: with
// DEMO_LOG naming a file, the window writes there the lines the capture tool's --log writes
// (one JSON object a line, each with its frame), and a line for every picture it draws:
//     {"event":"drawn","frame":N,"hash":"...","presented_ns":T}
// N is the frame drawn (-1 for the cleared screen a new window opens on), the hash that of the
// capture tool's --hashes, T the system's steady clock (CLOCK_MONOTONIC on Linux) in
// nanoseconds as the present returned. Internal to the window.
#pragma once

#include "platform/machine/vga_view.h"

#include <cstdint>

// Opens the file DEMO_LOG names, if any; false when there is none to write.
bool open_window_log();
// One line of the record: a JSON object without its braces.
void write_window_log(const char* fields);
void log_window_drawn(int64_t n, const vga_view& view);
void close_window_log();
