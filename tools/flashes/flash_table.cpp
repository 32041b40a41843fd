// flash-table: the flashes of the capture tool's video (demo-capture --video, bgr0), counted
// by the flash meter (platform/picture/flashes.h) over any one second at the video's 70.086
// frames a second, a quarter of a 10-degree field flashing, and for each part of the show its
// worst second of general and of red flashes. Over the limits is more than three flashes in a
// second (seven transitions).
#include "flash_parts.h"

#include "platform/machine/vga_view.h"
#include "platform/picture/flashes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int over_limit = 7;   // transitions in a second: more than three flashes
constexpr int remembered = 70;  // a pixel's transitions counted in a second: one a frame

struct worst_second {
    int transitions[flash_signals] = {};
    int64_t at[flash_signals] = {};
};

[[noreturn]] void fail_usage(const char* what)
{
    std::fprintf(stderr,
                 "flash-table: %s\n"
                 "usage: flash-table [--size WxH] [--log LOG] [--markdown] VIDEO\n"
                 "  VIDEO is demo-capture's --video stream in bgr0 (- for standard input), WxH its\n"
                 "  --video-size (default 320x240); LOG its --log, to name the parts.\n",
                 what);
    std::exit(2);
}

std::string seconds_text(int64_t ns)
{
    char text[32];
    const double s = static_cast<double>(ns) / 1e9;
    std::snprintf(text, sizeof text, "%d:%05.2f", static_cast<int>(s / 60), s - 60 * static_cast<int>(s / 60));
    return text;
}

std::string flashes_text(int transitions)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", transitions / 2.0);
    return text;
}

void print_table(const std::vector<part_span>& parts, const std::vector<worst_second>& worst, bool markdown)
{
    if (markdown) {
        std::printf("| Part | Worst second, flashes | at | Worst second, red flashes | at |\n|---|---|---|---|---|\n");
    } else {
        std::printf("%-24s %8s %9s %8s %9s\n", "part", "flashes", "at", "red", "at");
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const worst_second& w = worst[i];
        const char* mark0 = w.transitions[0] >= over_limit ? " (over)" : "";
        const char* mark1 = w.transitions[1] >= over_limit ? " (over)" : "";
        if (markdown)
            std::printf("| %s | %s%s | %s | %s%s | %s |\n", parts[i].name.c_str(), flashes_text(w.transitions[0]).c_str(),
                        mark0, seconds_text(w.at[0]).c_str(), flashes_text(w.transitions[1]).c_str(), mark1,
                        seconds_text(w.at[1]).c_str());
        else
            std::printf("%-24s %8s %9s %8s %9s%s\n", parts[i].name.c_str(), flashes_text(w.transitions[0]).c_str(),
                        seconds_text(w.at[0]).c_str(), flashes_text(w.transitions[1]).c_str(),
                        seconds_text(w.at[1]).c_str(), *mark0 || *mark1 ? "  over" : "");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int w = 320, h = 240;
    std::string log_path, video_path;
    bool markdown = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            char x = 0;
            if (std::sscanf(argv[++i], "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 7680 ||
                h > 4320)
                fail_usage("bad size");
        } else if (arg == "--log" && i + 1 < argc) {
            log_path = argv[++i];
        } else if (arg == "--markdown") {
            markdown = true;
        } else if (video_path.empty() && (arg == "-" || arg[0] != '-')) {
            video_path = arg;
        } else {
            fail_usage(("unknown option " + arg).c_str());
        }
    }
    if (video_path.empty())
        fail_usage("no video named");
    FILE* in = video_path == "-" ? stdin : std::fopen(video_path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "flash-table: cannot read %s\n", video_path.c_str());
        return 1;
    }
    flash_meter meter;
    start_flash_meter(meter, w, h, 0.25, remembered);
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    // Each video frame's second, counted back from it: general and red transitions.
    std::vector<int> counts[flash_signals];
    int64_t frames = 0, frames_over = 0;
    while (std::fread(frame.data(), 4, frame.size(), in) == frame.size()) {
        // bgr0's bytes B, G, R, 0 are 0x00RRGGBB read little-endian.
        for (uint32_t& p : frame)
            p &= 0xFFFFFF;
        const int64_t time = vga_clocks_to_ns(frames * vga_clocks_320x200);
        measure_flashes(meter, frame.data(), time);
        keep_flashes(meter);
        bool over = false;
        for (int s = 0; s < flash_signals; ++s) {
            counts[s].push_back(most_transitions(meter, s));
            over = over || counts[s].back() >= over_limit;
        }
        frames_over += over;
        ++frames;
    }
    if (in != stdin)
        std::fclose(in);
    // The log is read once the video has ended: the capture tool writing both, it is whole then.
    std::vector<part_span> parts;
    std::string error;
    if (log_path.empty())
        parts.push_back(part_span{"all", 0});
    else if (!read_log_parts(log_path, &parts, &error)) {
        std::fprintf(stderr, "flash-table: %s\n", error.c_str());
        return 1;
    }
    std::vector<worst_second> worst(parts.size());
    for (int64_t k = 0; k < frames; ++k) {
        const int64_t time = vga_clocks_to_ns(k * vga_clocks_320x200);
        worst_second& part = worst[static_cast<size_t>(part_at(parts, time))];
        for (int s = 0; s < flash_signals; ++s)
            if (counts[s][static_cast<size_t>(k)] > part.transitions[s]) {
                part.transitions[s] = counts[s][static_cast<size_t>(k)];
                part.at[s] = time;
            }
    }
    print_table(parts, worst, markdown);
    std::printf("%lld frames (%s), %lld of them end a second over the limits\n", static_cast<long long>(frames),
                seconds_text(vga_clocks_to_ns(frames * vga_clocks_320x200)).c_str(),
                static_cast<long long>(frames_over));
    return 0;
}
