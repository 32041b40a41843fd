// The command line of demo and demo-vga, read into their options.

#include "options.h"

#include "core/part_names.h"
#include "numbers.h"
#include "platform/host/unread_output.h"
#include "usage.h"
#include "version.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Goes through the arguments once, left to right, and fills a program_options, where a repeated
// option keeps its last value. Each argument is first split into a name and perhaps a value, then
// a chain of names acts on it. Help and version print and exit where they are met, so a mistake
// before them is reported instead and one after them is not seen. A mistake is told on stderr and
// ends the program with status 2, so the caller gets back only options that passed their checks.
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
        // The 1 is the space before the word: at column 70 a word of 8 letters ends at 79 and
        // stays, one of 9 wraps. At the indent itself there is no wrap, so a word longer than the
        // line is printed whole and not preceded by an empty line.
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
    // Keeps at least two spaces between the columns: a left part of 20 characters ends at column
    // 22 and is padded to 24, while one of 21 sends the text to a line of its own. Column 0 then
    // makes the padding the full 24.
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

// Callers count on this not returning: after a failed check they go straight on to store the
// value, with no else.
[[noreturn]] void fail(const char* program, const char* message, const char* value)
{
    std::fprintf(stderr, "%s: %s: %s\n", program, message, value);
    print_usage(stderr, program);
    std::fprintf(stderr, "Try '%s --help' for the options.\n", program);
    show_unread_failure(2);
    std::exit(2);
}

// Cuts to whole seconds and does not round: 125999 ms gives "2:05".
void print_minutes(char* text, size_t size, int64_t ms)
{
    std::snprintf(text, size, "%lld:%02lld", static_cast<long long>(ms / 60000), static_cast<long long>(ms / 1000 % 60));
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
        // Only names with two dashes are split, so "-h=1" stays whole and is unknown. The split is
        // at the first '=', leaving later ones in the value. The value points into argv and not
        // into `name`, which is cut here and gone at the end of the turn.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argv[i] + equals + 1;
            name.resize(equals);
        }
        // The branches below use `value` unchecked for null where the option is listed here, so a
        // new option that needs a value must be added to this list too.
        const bool takes_value = name == "--window" || name == "--volume" || name == "--from" || name == "--at" ||
                                 name == "--display" ||
                                 name == "--audio-device" || name == "--motion" || name == "--refresh" ||
                                 name == "--screenshots";
        // --crt and --gentle alone turn them on; "on" or "off" may follow them.
        const bool may_take_value = name == "--crt" || name == "--gentle";
        // The next argument is taken only if it is exactly "on" or "off"; in "--crt --mute" the
        // second stays an option of its own. A value joined with '=' skips this and is checked in
        // the option's branch.
        if (may_take_value && !value && i + 1 < argc &&
            (std::strcmp(argv[i + 1], "on") == 0 || std::strcmp(argv[i + 1], "off") == 0))
            value = argv[++i];
        if (takes_value && !value) {
            if (i + 1 == argc)
                fail(program, "missing value for", name.c_str());
            // Taken whatever it looks like: "--volume --mute" reads "--mute" as the volume and
            // fails there. Moving i keeps the loop from reading the value again as an option.
            value = argv[++i];
        } else if (!takes_value && !may_take_value && value) {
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
        } else if (name == "--crt" || name == "--no-crt") {
            if (value && std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0)
                fail(program, "bad CRT look (on or off)", value);
            // True for "--crt" and "--crt on", false for "--crt off" and "--no-crt". The given
            // flag is set in each case, so that an explicit off can be told from no option at all.
            options.window.crt = name == "--crt" && !(value && std::strcmp(value, "off") == 0);
            options.crt_given = true;
        } else if (name == "--gentle" || name == "--no-gentle") {
            if (value && std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0)
                fail(program, "bad gentle mode (on or off)", value);
            options.window.gentle = name == "--gentle" && !(value && std::strcmp(value, "off") == 0);
            options.gentle_given = true;
        } else if (name == "--screenshots") {
            // "--screenshots=" gives an empty value, not a null one, so the missing value check
            // above lets it through.
            if (!value[0])
                fail(program, "no folder name", "--screenshots");
            options.screenshots = value;
        } else if (name == "--mute") {
            options.mute = true;
            options.mute_given = true;
        } else if (name == "--no-settings") {
            options.no_settings = true;
        } else if (name == "--loop") {
            options.loop = true;
        } else if (name == "--display") {
            if (!parse_whole_text(value, 0, display_number_max, &options.window.display))
                fail(program,
                     ("bad display number (0 for the first, up to " + std::to_string(display_number_max) + ")").c_str(),
                     value);
        } else if (name == "--audio-device") {
            if (!value[0])
                fail(program, "no device name", "--audio-device");
            options.audio_device = value;
        } else if (name == "--list-audio-devices") {
            options.list_audio_devices = true;
        } else if (name == "--window") {
            if (!parse_window_size_text(value, &options.window.width, &options.window.height))
                fail(program, ("bad window size (WxH, from 1x1 to " + std::to_string(window_size_max) + "x" +
                               std::to_string(window_size_max) + ")").c_str(), value);
            options.window.size_given = true;
        } else if (name == "--volume") {
            if (!parse_volume_text(value, &options.volume))
                fail(program, ("bad volume (0 to " + std::to_string(volume_max) + ")").c_str(), value);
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
            // Lists the parts in place of the usage line, so it exits by itself and not through
            // fail, with the same status 2.
            if (find_part_name(value, with_title) < 0) {
                std::fprintf(stderr, "%s: no such part: %s\nThe parts are:\n", program, value);
                print_part_names(stderr, with_title, 2, 4);
                show_unread_failure(2);
                std::exit(2);
            }
            options.from = value;
        } else if (name == "--at") {
            const int64_t length = find_show_timeline(with_title).length_ms;
            char longest[32];
            // The length itself is already refused, so the latest time named is a millisecond
            // earlier: a show of 120000 ms says 1:59.
            print_minutes(longest, sizeof longest, length - 1);
            const std::string expected = std::string("bad time (M:SS or M:SS.s, before the show's end at ") + longest + ")";
            if (!parse_show_time(value, &options.at_ms) || options.at_ms >= length)
                fail(program, expected.c_str(), value);
        } else {
            // An unknown name with a joined value does not get this far: "--foo=1" is refused
            // above as an option that takes no value.
            fail(program, "unknown option", argv[i]);
        }
    }
    // Checked after the loop, so the order of the two does not matter. A negative at_ms means that
    // no time was given, since 0 is a valid one.
    if (options.from && options.at_ms >= 0)
        fail(program, "--from and --at cannot go together", "--at");
    // A volume asked for is to be heard: it unmutes a mute the settings kept, unless --mute says
    // otherwise.
    if (options.volume_given && !options.mute_given) {
        options.mute = false;
        // Marks the unmuting as a choice of the command line, although no mute option was typed.
        // This has to follow the loop, so that a --mute on either side of --volume is seen first.
        options.mute_given = true;
    }
    return options;
}
