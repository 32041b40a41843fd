// The settings file's text: its lines read into settings, and the settings written back into it.

#include "settings.h"

#include "numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Turns the text of the settings file into a settings struct and back, touching no file itself.
// parse_settings cuts the text into lines and hands each NAME=VALUE line to parse_line, collecting
// the numbers of those that fail. format_settings walks the same lines, uses parse_line as a test
// of whether a line is good, and swaps a good one for what setting_line gives. A setting therefore
// has to be known in three places under one spelling: parse_line, setting_line and names.
bool parse_yes_no(const std::string& text, bool* out)
{
    if (text != "yes" && text != "no")
        return false;
    *out = text == "yes";
    return true;
}

bool parse_motion(const std::string& text, bool* blend)
{
    if (text != "exact" && text != "blend")
        return false;
    *blend = text == "blend";
    return true;
}

// One line's setting into `s`; false, with `s` as it was, for a damaged value. A name it does
// not know (a later version's) is passed over.
bool parse_line(const std::string& name, const std::string& value, settings* s)
{
    // Parsing goes into a copy, so a value that fails halfway, with one number of a pair already
    // stored, leaves nothing behind in `s`.
    settings next = *s;
    const char* text = value.c_str();
    bool good = true;
    if (name == "window")
        good = next.has_size = parse_window_size_text(text, &next.width, &next.height);
    else if (name == "position")
        good = next.has_position =
            parse_number_pair(text, ',', -window_position_max, window_position_max, &next.x, &next.y);
    else if (name == "fullscreen")
        good = next.has_fullscreen = parse_yes_no(value, &next.fullscreen);
    else if (name == "volume")
        good = next.has_volume = parse_volume_text(text, &next.volume);
    else if (name == "mute")
        good = next.has_mute = parse_yes_no(value, &next.mute);
    else if (name == "crt")
        good = next.has_crt = parse_yes_no(value, &next.crt);
    else if (name == "motion")
        good = next.has_motion = parse_motion(value, &next.blend);
    else if (name == "gentle")
        good = next.has_gentle = parse_yes_no(value, &next.gentle);
    else if (name == "screenshots") {
        // An empty folder counts as damaged: "screenshots=" is reported and leaves an earlier good
        // line's folder standing.
        good = next.has_screenshots = !value.empty();
        next.screenshots = value;
    }
    if (good)
        *s = next;
    return good;
}

// format_settings goes by this list, and missing settings are added in its order. A setting
// parse_line knows but this list lacks would be read and never written.
const char* const names[] = {"window", "position", "fullscreen", "volume", "mute", "crt", "motion", "gentle",
                             "screenshots"};

// The line of the setting `name` as `s` has it, or empty when `s` has none.
std::string setting_line(const settings& s, const std::string& name)
{
    char line[64];
    if (name == "window" && s.has_size) {
        std::snprintf(line, sizeof line, "window=%dx%d", s.width, s.height);
        return line;
    }
    if (name == "position" && s.has_position) {
        std::snprintf(line, sizeof line, "position=%d,%d", s.x, s.y);
        return line;
    }
    if (name == "fullscreen" && s.has_fullscreen)
        return std::string("fullscreen=") + (s.fullscreen ? "yes" : "no");
    if (name == "volume" && s.has_volume) {
        // Rounded to one decimal, so 33.333 becomes 333 tenths and is written as 33.3.
        std::snprintf(line, sizeof line, "volume=%.1f", std::round(s.volume * 10) / 10);
        return line;
    }
    if (name == "mute" && s.has_mute)
        return std::string("mute=") + (s.mute ? "yes" : "no");
    if (name == "crt" && s.has_crt)
        return std::string("crt=") + (s.crt ? "yes" : "no");
    if (name == "motion" && s.has_motion)
        return std::string("motion=") + (s.blend ? "blend" : "exact");
    if (name == "gentle" && s.has_gentle)
        return std::string("gentle=") + (s.gentle ? "yes" : "no");
    if (name == "screenshots" && s.has_screenshots)
        return "screenshots=" + s.screenshots;
    // Empty means nothing to write; format_settings then keeps the old line or adds none.
    return "";
}

// The text's lines, each without its "\n".
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the "\n". Empty lines in the middle are kept, so line numbers stay true, but
        // "a\nb\n" gives two lines, with no empty third.
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Starts from the defaults and replaces `*out` whole, even when some lines are damaged.
// `bad_lines` must come in empty, since the result is read from it. Of two good lines for one
// setting the later wins.
bool parse_settings(const std::string& text, settings* out, std::vector<int>* bad_lines)
{
    settings s;
    int number = 0;
    for (std::string line : split_lines(text)) {
        ++number;
        // Without this, "mute=yes" with a CRLF ending would have the value "yes\r" and fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Split at the first '=', so a folder may have one in its name: "screenshots=/a=b" gives
        // "/a=b".
        const size_t equals = line.find('=');
        if (equals == std::string::npos || !parse_line(line.substr(0, equals), line.substr(equals + 1), &s))
            bad_lines->push_back(number);
    }
    *out = s;
    return bad_lines->empty();
}

// remember_settings_at_end compares two results of this for the same text, so a mere respelling,
// such as 50 to 50.0, appears in both and causes no write.
std::string format_settings(const settings& s, const std::string& text)
{
    std::string out = text.empty() ? "# QUOBIND's settings, kept when the show ends: what the viewer last changed.\n"
                                     "# An option on the command line wins for its run; --no-settings leaves this "
                                     "file alone.\n"
                                   : "";
    bool written[std::size(names)] = {};
    for (const std::string& line : split_lines(text)) {
        const bool crlf = !line.empty() && line.back() == '\r';
        const std::string bare = line.substr(0, line.size() - (crlf ? 1 : 0));
        const size_t equals = bare.find('=');
        std::string replaced;
        settings scratch;
        // A good line of a setting gets its value; a damaged one stays as it was written.
        for (size_t i = 0; i < std::size(names) && replaced.empty() && equals != std::string::npos; ++i)
            if (bare.compare(0, equals, names[i]) == 0 && equals == std::strlen(names[i]) &&
                parse_line(names[i], bare.substr(equals + 1), &scratch) &&
                !(replaced = setting_line(s, names[i])).empty())
                written[i] = true;
        out += (replaced.empty() ? line : replaced + (crlf ? "\r" : "")) + "\n";
    }
    // A setting whose only line is damaged ends up here too: "mute=maybe" stays and "mute=yes" is
    // added after it.
    for (size_t i = 0; i < std::size(names); ++i)
        if (!written[i] && !setting_line(s, names[i]).empty())
            out += setting_line(s, names[i]) + "\n";
    return out;
}
