// The command line of demo and demo-vga.

#include "options.h"

#include "core/part_names.h"
#include "platform/host/unread_output.h"
#include "usage.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int text_column = 24;
constexpr int line_width = 79;

// Writes `text` from the current column `column` on, wrapped at word boundaries, further
// lines indented to `indent`.
void print_wrapped(FILE* out, const char* text, int column, int indent)
{
    const std::string words = text;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        if (end == std::string::npos)
            end = words.size();
        const int length = static_cast<int>(end - at);
        if (column > indent && column + 1 + length > line_width) {
            std::fprintf(out, "\n%*s", indent, "");
            column = indent;
        } else if (column > indent) {
            std::fputc(' ', out);
            ++column;
        }
        std::fwrite(words.data() + at, 1, static_cast<size_t>(length), out);
        column += length;
        at = end + 1;
    }
    std::fputc('\n', out);
}

void print_entry(FILE* out, const std::string& left, const char* text)
{
    std::fprintf(out, "  %s", left.c_str());
    int column = 2 + static_cast<int>(left.size());
    if (column + 1 >= text_column) {
        std::fputc('\n', out);
        column = 0;
    }
    std::fprintf(out, "%*s", text_column - column, "");
    print_wrapped(out, text, text_column, text_column);
}

void print_usage(FILE* out, const char* program)
{
    std::fprintf(out, "usage: %s [OPTION]...\n", program);
}

void print_help(const char* program, bool with_title)
{
    print_usage(stdout, program);
    print_wrapped(stdout, usage_warning, 0, 0);
    print_wrapped(stdout, usage_description[0], 0, 0);
    std::puts("\nOptions:");
    for (int i = 0; i < usage_option_count; ++i) {
        const usage_option& o = usage_options[i];
        print_entry(stdout, std::string(o.name) + (o.argument[0] ? " " : "") + o.argument, o.text);
    }
    std::puts("\nKeys:");
    for (int i = 0; i < usage_key_count; ++i)
        print_entry(stdout, usage_keys[i].keys, usage_keys[i].text);
    std::puts("\nPART is one of:");
    print_part_names(stdout, with_title, 2, 4);
}

[[noreturn]] void fail(const char* program, const char* message, const char* value)
{
    std::fprintf(stderr, "%s: %s: %s\n", program, message, value);
    print_usage(stderr, program);
    std::fprintf(stderr, "Try '%s --help' for the options.\n", program);
    show_unread_failure(2);
    std::exit(2);
}

// A whole decimal number in [low, high] that ends at `end`, or -1.
int parse_whole(const char* text, char end_char, const char** end, int low, int high)
{
    long value = 0;
    const char* p = text;
    if (*p < '0' || *p > '9')
        return -1;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        if (value > high)
            return -1;
    }
    if (*p != end_char || value < low)
        return -1;
    *end = p;
    return static_cast<int>(value);
}

bool parse_window_size(const char* text, window_options* window)
{
    const char* end = nullptr;
    const int w = parse_whole(text, 'x', &end, 1, 16384);
    if (w < 0)
        return false;
    const int h = parse_whole(end + 1, '\0', &end, 1, 16384);
    if (h < 0)
        return false;
    window->width = w;
    window->height = h;
    window->size_given = true;
    return true;
}

}  // namespace

program_options parse_program_options(int argc, char** argv, const char* program, bool with_title)
{
    program_options options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const char* value = nullptr;
        // --name=value as well as --name value.
        const size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argv[i] + equals + 1;
            name.resize(equals);
        }
        const bool takes_value = name == "--window" || name == "--volume" || name == "--from" || name == "--display" ||
                                 name == "--audio-device" || name == "--motion" || name == "--refresh";
        if (takes_value && !value) {
            if (i + 1 == argc)
                fail(program, "missing value for", name.c_str());
            value = argv[++i];
        } else if (!takes_value && value) {
            fail(program, "no value goes with", name.c_str());
        }
        if (name == "--help" || name == "-h") {
            print_help(program, with_title);
            std::exit(0);
        } else if (name == "--version") {
            std::printf("%s %s\n", program, demo_version);
            std::exit(0);
        } else if (name == "--fullscreen") {
            options.window.fullscreen = true;
            options.fullscreen_given = true;
        } else if (name == "--crt") {
            options.window.crt = true;
            options.crt_given = true;
        } else if (name == "--gentle") {
            options.window.gentle = true;
            options.gentle_given = true;
        } else if (name == "--mute") {
            options.mute = true;
            options.mute_given = true;
        } else if (name == "--no-settings") {
            options.no_settings = true;
        } else if (name == "--loop") {
            options.loop = true;
        } else if (name == "--display") {
            const char* end = nullptr;
            options.window.display = parse_whole(value, '\0', &end, 0, 63);
            if (options.window.display < 0)
                fail(program, "bad display number (0 for the first, up to 63)", value);
        } else if (name == "--audio-device") {
            if (!value[0])
                fail(program, "no device name", "--audio-device");
            options.audio_device = value;
        } else if (name == "--list-audio-devices") {
            options.list_audio_devices = true;
        } else if (name == "--window") {
            if (!parse_window_size(value, &options.window))
                fail(program, "bad window size (WxH, from 1x1 to 16384x16384)", value);
        } else if (name == "--volume") {
            const char* end = nullptr;
            const int volume = parse_whole(value, '\0', &end, 0, 100);
            if (volume < 0)
                fail(program, "bad volume (0 to 100)", value);
            options.volume = static_cast<float>(volume);
            options.volume_given = true;
        } else if (name == "--motion") {
            if (std::strcmp(value, "exact") != 0 && std::strcmp(value, "blend") != 0)
                fail(program, "bad motion (exact or blend)", value);
            options.window.blend = std::strcmp(value, "blend") == 0;
            options.motion_given = true;
        } else if (name == "--refresh") {
            if (std::strcmp(value, "auto") != 0 && std::strcmp(value, "keep") != 0)
                fail(program, "bad refresh (auto or keep)", value);
            options.window.keep_refresh = std::strcmp(value, "keep") == 0;
        } else if (name == "--from") {
            if (find_part_name(value, with_title) < 0) {
                std::fprintf(stderr, "%s: no such part: %s\nThe parts are:\n", program, value);
                print_part_names(stderr, with_title, 2, 4);
                show_unread_failure(2);
                std::exit(2);
            }
            options.from = value;
        } else {
            fail(program, "unknown option", argv[i]);
        }
    }
    return options;
}
