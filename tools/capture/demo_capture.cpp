// The capture tool (demo-capture in the build tree, installed as quobind-capture): runs the
// show, or one part of it, in virtual time with no window and no audio device, and writes what
// a viewer would have seen and heard.
#include "core/part_frame.h"
#include "core/part_names.h"
#include "core/run_demo.h"
#include "capture_usage.h"
#include "frame_list.h"
#include "log_pass.h"
#include "numbers.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/host/standard_descriptors.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/outputs/capture/capture.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The entry functions of the parts, in the order of part_names.
void (*const part_entries[])() = {
    part_title_picture,   part_logo_slide,      part_picture_fade_in,  part_picture_smear,
    part_mosaic_plasma,   part_spark_fire,      part_plasma_bouncing_sprite, part_random_dissolve,
    part_plasma_orbit_trails, part_flashing_picture, part_banded_plasma_wipe, part_roll_down_reveal,
    part_double_mosaic_plasma, part_picture_morph, part_blob_trail_zoom, part_credits_scroller,
    part_final_blur,
};
// Part numbers found by name index this table. The check catches a name added without an entry, or
// the reverse, but not two entries out of order: that order has to be kept by hand.
static_assert(std::size(part_entries) == part_count);

// What it calls itself: the name it is installed under, or on Windows its file's name in the zip.
#ifdef _WIN32
constexpr const char* program_name = "demo-capture.exe";
#else
constexpr const char* program_name = "quobind-capture";
#endif

// The caller picks the stream, standard output for --help and standard error after a mistake, so a
// usage error never mixes text into an output sent to standard output.
void print_usage(FILE* out)
{
    std::fprintf(out, "usage: %s [options]\n", program_name);
    std::fputs(capture_usage, out);
    print_part_names(out, true, 2, 4);
}

// Ends the process with status 2, so code after a failed check can rely on what was checked.
// `value` may be null where there is nothing to quote, and the colon is then left out too.
[[noreturn]] void fail_usage(const char* message, const char* value)
{
    std::fprintf(stderr, "%s: %s%s%s\n", program_name, message, value ? ": " : "", value ? value : "");
    print_usage(stderr);
    std::exit(2);
}

// A frame number at the start of `text`, within the range a frame list takes.
int64_t parse_frame(const char* text, const char** rest)
{
    // The reader moves its pointer, so it works on a copy and `text` stays whole for the error
    // message. What follows the number is not judged here: each caller must test `rest` itself,
    // for a ':' or for the end.
    const char* p = text;
    int64_t value = 0;
    if (!parse_frame_number(p, &value))
        fail_usage("bad frame number", text);
    *rest = p;
    return value;
}

// Reads FRAME:KEY into one or two key events. With both flags, as for --key, a key given at frame
// 100 goes down at 100 and up at 101, so it is held for one frame. With `release` alone, the key
// goes up at the frame given.
void add_key(capture_options& options, const char* text, bool press, bool release)
{
    const char* rest = nullptr;
    const int64_t frame = parse_frame(text, &rest);
    uint8_t code = 0;
    // The ':' is tested first because `rest + 1` lies past the terminator when the text ends after
    // the number.
    if (*rest != ':' || !keyboard_key_from_name(rest + 1, &code))
        fail_usage("bad key", text);
    if (press)
        options.keys.push_back({frame, code, true});
    if (release)
        options.keys.push_back({press ? frame + 1 : frame, code, false});
}

// A pause given as FRAME:SECONDS, the seconds with up to three decimals.
capture_pause parse_pause(const char* text)
{
    const char* rest = nullptr;
    const int64_t frame = parse_frame(text, &rest);
    int64_t duration = 0;
    // As for keys, the ':' must be tested before `rest + 1` is read. "250:1.5" gives frame 250 and
    // 1,500,000,000 ns.
    if (*rest != ':' || !parse_seconds(rest + 1, pause_seconds_max, &duration))
        fail_usage("bad pause (FRAME:SECONDS, at most an hour)", text);
    return {frame, duration};
}

// The frames where each part begins, and where the show ends, from a first run of the show
// in a child process with only a log.
std::vector<int64_t> find_part_frames(bool no_title)
{
    const std::string log_path = run_log_pass(no_title);
    if (log_path.empty())
        fail_usage("cannot run the show for the contact sheet", nullptr);
    std::vector<int64_t> frames;
    FILE* log = std::fopen(log_path.c_str(), "r");
    // A log that cannot be opened ends the loop at once, and the list comes back empty.
    for (char line[1024]; log && std::fgets(line, sizeof line, log);) {
        // The exit event is kept along with the parts, as it closes the last part: N parts give N
        // + 1 frames.
        if (!std::strstr(line, "\"event\":\"part\"") && !std::strstr(line, "\"event\":\"exit\""))
            continue;
        // The 8 skips the characters of "frame": with its quotes and colon, and the number is read
        // up to the first character that is not a digit.
        if (const char* frame = std::strstr(line, "\"frame\":"))
            frames.push_back(std::strtoll(frame + 8, nullptr, 10));
    }
    if (log)
        std::fclose(log);
    std::remove(log_path.c_str());
    return frames;
}

// Picks the middle frame of each part, from its start to the next entry: a part from 100 to 301
// gives 100 + 201 / 2 = 200. The last entry, the show's end, only closes the part before it.
std::vector<int64_t> choose_sheet_frames(bool no_title)
{
    const std::vector<int64_t> starts = find_part_frames(no_title);
    std::vector<int64_t> chosen;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        chosen.push_back(starts[i] + (starts[i + 1] - starts[i]) / 2);
    return chosen;
}

// Runs a single part on a machine that has already been started, then ends the process. `part`
// must be a valid index into the table. Part 0, the title picture, runs without music; the others
// have it started first.
[[noreturn]] void run_one_part(int part)
{
    take_close_requests();
    if (part != 0)
        start_music();
    trace_part(part_names[part]);
    part_entries[part]();
    quit_demo();
}

}  // namespace

// Reads the options, checks those that depend on each other, opens the outputs, and only then
// starts the machine and the show. Keys, pauses and frame ranges add up when repeated, while for
// other options with a value the last one counts. --help, --version and --video-rate return as
// soon as they are met, so later arguments are not looked at.
int main(int argc, char** argv)
{
    // Comes before any file is opened: a file opened while a standard descriptor is closed could
    // take its number and receive that stream's text.
    open_closed_standard_descriptors();
    capture_options options;
    // -1 stands for the whole show, since 0 is a part of its own; the checks below therefore test
    // part >= 0.
    int part = -1;
    const char* from = nullptr;
    const char* at = nullptr;
    int64_t at_ms = -1;
    bool no_title = false;
    bool frames_given = false;
    bool to_standard_output = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        // Moves `i` on to the value, so afterwards argv[i] is the value and argv[i - 1] the
        // option, which the error messages below rely on. Call it at most once per option, because
        // `has_value` vouches for one argument only.
        auto value = [&]() -> const char* {
            if (!has_value)
                fail_usage("missing value for", argv[i]);
            return argv[++i];
        };
        // An empty name would silently write nothing; one that starts with '-' is most likely
        // an option whose file name was left out (`--video --wav x`). A stream may take "-",
        // standard output, one stream at most.
        auto file_name = [&](bool stream) -> const char* {
            const char* name = value();
            if (!name[0])
                fail_usage("empty file name for", argv[i - 1]);
            // Where a stream is not allowed, for --out and --contact-sheet, "-" falls through to
            // the next test and is refused like other names starting with '-'.
            if (stream && std::strcmp(name, "-") == 0) {
                if (to_standard_output)
                    fail_usage("only one output can go to standard output, not also", argv[i - 1]);
                to_standard_output = true;
            } else if (name[0] == '-') {
                fail_usage("a file name cannot start with '-' (write ./-NAME for a file of that name)", name);
            }
            return name;
        };
        // The options end here; the tool takes no other arguments.
        if (arg == "--") {
            if (i + 1 < argc)
                fail_usage("unexpected argument", argv[i + 1]);
            break;
        }
        if (arg == "--part") {
            const char* name = value();
            part = find_part_name(name, true);
            if (part < 0)
                fail_usage("no such part", name);
        } else if (arg == "--no-title") {
            no_title = true;
        } else if (arg == "--out") {
            options.frame_dir = file_name(false);
        } else if (arg == "--frames") {
            const char* list = value();
            if (!parse_frame_list(list, &options))
                fail_usage("bad frame list", list);
            // Kept apart from the ranges because "all" adds none, so an empty list would not show
            // that the option was missing.
            frames_given = true;
        } else if (arg == "--log") {
            options.log_path = file_name(true);
        } else if (arg == "--wav") {
            options.wav_path = file_name(true);
        } else if (arg == "--video") {
            options.video_path = file_name(true);
        } else if (arg == "--video-size") {
            const char* size = value();
            // Both sides must be even whatever the format, since yuv420p halves its colour planes
            // each way and --video-format may still follow. 641x480 is refused.
            if (!parse_video_size(size, &options.video_width, &options.video_height) ||
                options.video_width < video_width_min || options.video_height < video_height_min ||
                options.video_width > video_width_max || options.video_height > video_height_max ||
                options.video_width % 2 || options.video_height % 2)
                fail_usage(("bad video size (even sizes from " + std::to_string(video_width_min) + "x" +
                            std::to_string(video_height_min) + " to " + std::to_string(video_width_max) + "x" +
                            std::to_string(video_height_max) + ")").c_str(), size);
        } else if (arg == "--video-format") {
            const std::string format = value();
            if (format != "bgr0" && format != "yuv420p")
                fail_usage("bad video format (bgr0 or yuv420p)", format.c_str());
            options.video_yuv420p = format == "yuv420p";
        } else if (arg == "--gentle") {
            options.video_gentle = true;
        } else if (arg == "--video-audio") {
            options.video_audio_path = file_name(true);
        } else if (arg == "--hashes") {
            options.hashes_path = file_name(true);
        } else if (arg == "--contact-sheet") {
            options.sheet_path = file_name(false);
        } else if (arg == "--key") {
            add_key(options, value(), true, true);
        } else if (arg == "--key-down") {
            add_key(options, value(), true, false);
        } else if (arg == "--key-up") {
            add_key(options, value(), false, true);
        } else if (arg == "--stop-at") {
            const char* rest = nullptr;
            // Here the number must be the whole value: "100x" parses as 100 but leaves `rest` on
            // the x and is refused.
            options.stop_at = parse_frame(value(), &rest);
            if (*rest)
                fail_usage("bad frame number", argv[i]);
        } else if (arg == "--from") {
            from = value();
            // Only the spelling is checked here. Whether the part exists without the title picture
            // waits until the loop is over, because --no-title may come later.
            if (find_part_name(from, true) < 0)
                fail_usage("no such part", from);
        } else if (arg == "--at") {
            at = value();
            if (!parse_show_time(at, &at_ms))
                fail_usage("bad time (M:SS or M:SS.s)", at);
        } else if (arg == "--pause") {
            options.pauses.push_back(parse_pause(value()));
        } else if (arg == "--version") {
            std::printf("%s %s\n", program_name, demo_version);
            return 0;
        } else if (arg == "--video-rate") {
            std::printf("%s\n", capture_video_rate().c_str());
            return 0;
        } else if (arg == "--help" || arg == "-h") {
            print_usage(stdout);
            return 0;
        } else {
            fail_usage("unknown option", argv[i]);
        }
    }
    // Fails when exactly one of the two was given; both or neither pass.
    if (frames_given != !options.frame_dir.empty())
        fail_usage("--out and --frames go together", nullptr);

    if (from && (part >= 0 || !options.sheet_path.empty()))
        fail_usage("--from goes with the whole show, not with --part or --contact-sheet", nullptr);
    if (from && at)
        fail_usage("--from and --at cannot go together", nullptr);
    if (at && (part >= 0 || !options.sheet_path.empty()))
        fail_usage("--at goes with the whole show, not with --part or --contact-sheet", nullptr);
    // The show's length depends on --no-title, so this too waits for all the options. The end
    // itself is already too late: in a show of 90,000 ms the last time taken is 89,999.
    if (at && at_ms >= find_show_timeline(!no_title).length_ms)
        fail_usage("bad time (past the show's end)", at);
    if (from && no_title && find_part_name(from, false) < 0)
        fail_usage("no such part without the title picture", from);
    if (!options.sheet_path.empty() && part >= 0)
        fail_usage("--contact-sheet shows the whole show, not one part", nullptr);
    // Every output is made and opened before any show runs, the sheet's first run included.
    const machine_output* output = capture_output(options);
    // Runs the show a first time to find the frames, which must be set before the machine starts
    // the run that is captured.
    if (!options.sheet_path.empty())
        set_capture_sheet_frames(choose_sheet_frames(no_title));
    if (from)
        machine_start_at_part(from, output, false);
    else if (at)
        machine_start_at_time(at_ms * 1000000, output, false);
    else
        machine_start_virtual(output);
    // --part is looked at before --no-title, which therefore has no effect on a single part.
    if (part >= 0)
        run_one_part(part);
    // The show ends by ending the process, so the call below is reached only when the title
    // picture is wanted.
    if (no_title)
        run_demo_vga();
    run_demo();
}
