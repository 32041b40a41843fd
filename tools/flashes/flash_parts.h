// Which part of the show each video frame of the capture tool shows, from its log: the log
// counts retraces, at the rate of the mode each one is in, and the video counts frames at the
// 320x200 mode's rate from the first part's start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct part_span {
    std::string name;
    int64_t from_ns = 0;  // on the video's clock
};

// The parts of the log at `path` in the order they ran; false, with `error`, when it cannot
// be read.
bool read_log_parts(const std::string& path, std::vector<part_span>* parts, std::string* error);
// The part that shows at `time` on the video's clock: an index into `parts`, 0 before the first.
int part_at(const std::vector<part_span>& parts, int64_t time);
