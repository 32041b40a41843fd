// The parts of the show on the video's clock, from the capture tool's log.
#include "flash_parts.h"

#include "platform/machine/vga_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// The value of "key": in a log line, or null.
const char* field(const std::string& line, const char* key)
{
    // The quotes and colon are part of the search, so a longer key with the same ending does not
    // match. The pointer returned leads into `line` and lasts only while that string is unchanged.
    const std::string quoted = std::string("\"") + key + "\":";
    const size_t at = line.find(quoted);
    return at == std::string::npos ? nullptr : line.c_str() + at + quoted.size();
}

std::string text_field(const std::string& line, const char* key)
{
    const char* v = field(line, key);
    if (!v || *v != '"')
        return {};
    const char* end = std::strchr(v + 1, '"');
    return end ? std::string(v + 1, end) : std::string();
}

}  // namespace

bool read_log_parts(const std::string& path, std::vector<part_span>* parts, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    // Retrace n's time: each retrace as long as its mode's frame.
    int64_t clocks = 0, last_frame = -1;
    int64_t period = vga_clocks_320x200;
    int64_t origin = -1;
    std::string line;
    while (std::getline(in, line)) {
        const char* frame_text = field(line, "frame");
        if (!frame_text)
            continue;
        const int64_t frame = std::strtoll(frame_text, nullptr, 10);
        // The retraces since the last line ran in the mode before it, so they are added before a
        // mode event changes the period. A switch logged at frame 100, after a line at 60, adds 40
        // of the old periods.
        if (last_frame >= 0)
            clocks += (frame - last_frame) * period;
        last_frame = frame;
        const std::string event = text_field(line, "event");
        if (event == "mode") {
            const char* mode = field(line, "mode");
            period = mode && std::atoi(mode) == 2 ? vga_clocks_640x480 : vga_clocks_320x200;
        } else if (event == "part") {
            if (origin < 0)
                origin = clocks;
            // The origin is taken off in clocks, before the conversion, so the first part starts
            // at exactly 0.
            parts->push_back(part_span{text_field(line, "name"), vga_clocks_to_ns(clocks - origin)});
        }
    }
    if (parts->empty()) {
        *error = path + " names no part";
        return false;
    }
    return true;
}

// Expects the parts in order of time, as the last one already begun wins. With starts at 0, 5 and
// 9 s, both 5 s and 7 s give index 1.
int part_at(const std::vector<part_span>& parts, int64_t time)
{
    int at = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].from_ns <= time)
            at = static_cast<int>(i);
    return at;
}
