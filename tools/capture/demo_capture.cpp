// demo-capture: runs the show, or one part of it, in virtual time with no window and no audio
// device, and writes what a viewer would have seen and heard.
#include "core/part_frame.h"
#include "core/run_demo.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/capture.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct named_part {
    const char* name;
    void (*entry)();
};

// Every part the show has, by the name of its entry function without "part_".
const named_part parts[] = {
    {"title_picture", part_title_picture},
    {"logo_slide", part_logo_slide},
    {"picture_fade_in", part_picture_fade_in},
    {"picture_smear", part_picture_smear},
    {"mosaic_plasma", part_mosaic_plasma},
    {"spark_fire", part_spark_fire},
    {"plasma_bouncing_sprite", part_plasma_bouncing_sprite},
    {"random_dissolve", part_random_dissolve},
    {"plasma_orbit_trails", part_plasma_orbit_trails},
    {"flashing_picture", part_flashing_picture},
    {"banded_plasma_wipe", part_banded_plasma_wipe},
    {"roll_down_reveal", part_roll_down_reveal},
    {"double_mosaic_plasma", part_double_mosaic_plasma},
    {"picture_morph", part_picture_morph},
    {"blob_trail_zoom", part_blob_trail_zoom},
    {"credits_scroller", part_credits_scroller},
    {"final_blur", part_final_blur},
};

const char usage[] =
    "usage: demo-capture [options]\n"
    "  --part NAME         run the music start, then only part_NAME, then the exit path\n"
    "                      (title_picture runs alone, before the music, as in the show)\n"
    "  --no-title          run the whole show as demo-vga does (without the title picture)\n"
    "  --out DIR           directory for the frames, made with its parents when missing\n"
    "  --frames LIST       frames to write as DIR/frame-NNNNNN.png: 1-10,250 or all\n"
    "  --log FILE          one JSON object a line for every event, each with its frame\n"
    "  --wav FILE          the music as heard, from the music start\n"
    "  --video FILE        the screen as the window shows it, raw 32-bit frames (ffmpeg's\n"
    "                      bgr0) at 25175000/359200 frames a second, for an encoder\n"
    "  --video-size WxH    the video's size (default 960x720)\n"
    "  --video-audio FILE  the music as a WAV that starts with the video's first frame\n"
    "  --hashes FILE       a line for every frame shown in a graphics mode: the frame\n"
    "                      number and a 64-bit FNV-1a hash of the screen (size, pixel\n"
    "                      mask, border, video memory, DAC), in hexadecimal\n"
    "  --contact-sheet FILE  a PNG of one frame of every part, halfway through it,\n"
    "                      four to a row, each as the window shows it (runs the show twice)\n"
    "  --key FRAME:KEY     press KEY at the start of retrace FRAME, release it at the next\n"
    "  --key-down FRAME:KEY, --key-up FRAME:KEY  one half of that\n"
    "  --stop-at FRAME     leave through the exit path at retrace FRAME, as a window close\n"
    "KEY is esc, space, enter, lshift, a letter or a digit. Frame n follows retrace n,\n"
    "counted from the program's start.\n";

[[noreturn]] void fail_usage(const char* message, const char* value)
{
    std::fprintf(stderr, "demo-capture: %s%s%s\n%s", message, value ? ": " : "", value ? value : "", usage);
    std::exit(2);
}

// A frame number at the start of `text`, within the range a frame list takes.
int64_t parse_frame(const char* text, const char** rest)
{
    const char* p = text;
    int64_t value = 0;
    if (!parse_frame_number(p, &value))
        fail_usage("bad frame number", text);
    *rest = p;
    return value;
}

void add_key(capture_options& options, const char* spec, bool press, bool release)
{
    const char* rest = nullptr;
    const int64_t frame = parse_frame(spec, &rest);
    uint8_t code = 0;
    if (*rest != ':' || !keyboard_key_from_name(rest + 1, &code))
        fail_usage("bad key", spec);
    if (press)
        options.keys.push_back({frame, code, true});
    if (release)
        options.keys.push_back({press ? frame + 1 : frame, code, false});
}

const named_part* find_part(const char* name)
{
    for (const named_part& part : parts)
        if (std::strcmp(part.name, name) == 0)
            return &part;
    return nullptr;
}

// The frames where each part begins, and where the show ends, from a first run of the show
// in a child process with only a log.
std::vector<int64_t> find_part_frames(bool no_title)
{
    char log_path[] = "/tmp/demo-capture-log-XXXXXX";
    const int fd = mkstemp(log_path);
    if (fd < 0)
        fail_usage("cannot make a temporary file", nullptr);
    close(fd);
    std::fflush(nullptr);  // the child must not write out what this process has buffered
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        capture_options first;
        first.log_path = log_path;
        machine_start_virtual(capture_output(first));
        if (no_title)
            run_demo_vga();
        run_demo();
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<int64_t> frames;
    FILE* log = std::fopen(log_path, "r");
    for (char line[1024]; log && std::fgets(line, sizeof line, log);) {
        if (!std::strstr(line, "\"event\":\"part\"") && !std::strstr(line, "\"event\":\"exit\""))
            continue;
        if (const char* frame = std::strstr(line, "\"frame\":"))
            frames.push_back(std::strtoll(frame + 8, nullptr, 10));
    }
    if (log)
        std::fclose(log);
    std::remove(log_path);
    return frames;
}

std::vector<int64_t> choose_sheet_frames(bool no_title)
{
    const std::vector<int64_t> starts = find_part_frames(no_title);
    std::vector<int64_t> chosen;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        chosen.push_back(starts[i] + (starts[i + 1] - starts[i]) / 2);
    return chosen;
}

[[noreturn]] void run_one_part(const named_part& part)
{
    take_close_requests();
    if (std::strcmp(part.name, "title_picture") != 0)
        start_music();
    trace_part(part.name);
    part.entry();
    quit_demo();
}

}  // namespace

int main(int argc, char** argv)
{
    capture_options options;
    const named_part* part = nullptr;
    bool no_title = false;
    bool frames_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        auto value = [&]() -> const char* {
            if (!has_value)
                fail_usage("missing value for", argv[i]);
            return argv[++i];
        };
        if (arg == "--part") {
            const char* name = value();
            part = find_part(name);
            if (!part)
                fail_usage("no such part", name);
        } else if (arg == "--no-title") {
            no_title = true;
        } else if (arg == "--out") {
            options.frame_dir = value();
        } else if (arg == "--frames") {
            const char* list = value();
            if (!parse_frame_list(list, &options))
                fail_usage("bad frame list", list);
            frames_given = true;
        } else if (arg == "--log") {
            options.log_path = value();
        } else if (arg == "--wav") {
            options.wav_path = value();
        } else if (arg == "--video") {
            options.video_path = value();
        } else if (arg == "--video-size") {
            const char* size = value();
            if (std::sscanf(size, "%dx%d", &options.video_width, &options.video_height) != 2 ||
                options.video_width < 64 || options.video_height < 48 || options.video_width > 7680 ||
                options.video_height > 4320 || options.video_width % 2 || options.video_height % 2)
                fail_usage("bad video size (even sizes from 64x48 to 7680x4320)", size);
        } else if (arg == "--video-audio") {
            options.video_audio_path = value();
        } else if (arg == "--hashes") {
            options.hashes_path = value();
        } else if (arg == "--contact-sheet") {
            options.sheet_path = value();
        } else if (arg == "--key") {
            add_key(options, value(), true, true);
        } else if (arg == "--key-down") {
            add_key(options, value(), true, false);
        } else if (arg == "--key-up") {
            add_key(options, value(), false, true);
        } else if (arg == "--stop-at") {
            const char* rest = nullptr;
            options.stop_at = parse_frame(value(), &rest);
            if (*rest)
                fail_usage("bad frame number", argv[i]);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else {
            fail_usage("unknown option", argv[i]);
        }
    }
    if (frames_given != !options.frame_dir.empty())
        fail_usage("--out and --frames go together", nullptr);

    if (!options.sheet_path.empty() && part)
        fail_usage("--contact-sheet shows the whole show, not one part", nullptr);
    // Every output is made and opened before any show runs, the sheet's first run included.
    const machine_output* output = capture_output(options);
    if (!options.sheet_path.empty())
        set_capture_sheet_frames(choose_sheet_frames(no_title));
    machine_start_virtual(output);
    if (part)
        run_one_part(*part);
    if (no_title)
        run_demo_vga();
    run_demo();
}
