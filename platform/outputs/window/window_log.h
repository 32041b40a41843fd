// The window's record of what ran when, as the capture tool's --log writes it (one JSON
// object a line, each with its frame), to the file DEMO_LOG names; nothing without it. For
// following a show in real time from outside: its parts, sync windows, pauses and stalls.
// Internal to the window.
#pragma once

void window_log(const char* fields);
