// The capture tool's frame files: each screen encoded as an indexed PNG on worker threads, one
// a core, while the show runs on. Screens in a row with the same pixels (a still picture, a
// fade of its palette) have their image data deflated once, for every file of the run.
// Internal to the platform layer.
#pragma once

#include "platform/machine/vga_view.h"

#include <string>

// Queues `view` for the file at `path`; waits while the workers are far behind.
void frame_files_add(const vga_view& view, const std::string& path);

// Waits until every queued file is written. False when a file could not be written: then
// `failed` names the first and `error` holds its errno; files queued after it may be missing.
bool frame_files_finish(std::string* failed, int* error);

// Whether a file has failed to be written so far (frame_files_finish tells which).
bool frame_files_failed();
