// The settings the programs remember between runs, read at the start and written at the end.

#include "settings.h"

#include "options.h"
#include "platform/host/settings_path.h"
#include "platform/machine/sound.h"
#include "platform/outputs/window/window.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* file_name = "settings";

// A whole number in [low, high] that is all of `text`, or false.
bool parse_number(const std::string& text, int low, int high, int* out)
{
    if (text.empty() || text.size() > 6)
        return false;
    int value = 0;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    value = text[0] == '-' ? -value : value;
    if (value < low || value > high)
        return false;
    *out = value;
    return true;
}

bool parse_pair(const std::string& text, char between, int low, int high, int* a, int* b)
{
    const size_t at = text.find(between);
    return at != std::string::npos && parse_number(text.substr(0, at), low, high, a) &&
           parse_number(text.substr(at + 1), low, high, b);
}

bool parse_yes_no(const std::string& text, bool* out)
{
    if (text != "yes" && text != "no")
        return false;
    *out = text == "yes";
    return true;
}

// The volume with at most one decimal, 0 to 100: "70.8".
bool parse_volume(const std::string& text, float* out)
{
    const size_t dot = text.find('.');
    int whole = 0, tenth = 0;
    if (!parse_number(text.substr(0, dot), 0, 100, &whole))
        return false;
    if (dot != std::string::npos &&
        (text.size() != dot + 2 || !parse_number(text.substr(dot + 1), 0, 9, &tenth) || (whole == 100 && tenth > 0)))
        return false;
    *out = static_cast<float>(whole) + static_cast<float>(tenth) / 10;
    return true;
}

bool parse_motion(const std::string& text, bool* blend)
{
    if (text != "exact" && text != "blend")
        return false;
    *blend = text == "blend";
    return true;
}

bool parse_line(const std::string& name, const std::string& value, settings* s)
{
    if (name == "window")
        return s->has_size = parse_pair(value, 'x', 1, 16384, &s->width, &s->height);
    if (name == "position")
        return s->has_position = parse_pair(value, ',', -65536, 65536, &s->x, &s->y);
    if (name == "fullscreen")
        return s->has_fullscreen = parse_yes_no(value, &s->fullscreen);
    if (name == "volume")
        return s->has_volume = parse_volume(value, &s->volume);
    if (name == "mute")
        return s->has_mute = parse_yes_no(value, &s->mute);
    if (name == "crt")
        return s->has_crt = parse_yes_no(value, &s->crt);
    if (name == "motion")
        return s->has_motion = parse_motion(value, &s->blend);
    if (name == "gentle")
        return s->has_gentle = parse_yes_no(value, &s->gentle);
    return true;  // a later version's
}

settings remembered;        // the file's, updated at the end
settings at_start;          // the sound and the picture at the run's start: the file's, the command line's over it
bool in_use = false;        // not with --no-settings
bool damaged = false;       // the file is to be written anew even when nothing changed

// Writes the file whole under another name, then puts it in the file's place: never half a
// file, and a file that cannot be written leaves the old one as it was. The reason, or empty.
std::string write_whole(const std::filesystem::path& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path next = path;
    next += ".new";
    FILE* file = std::fopen(next.string().c_str(), "wb");
    if (!file)
        return std::strerror(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int write_error = errno;
    if (std::fclose(file) != 0 || !written) {
        const std::string reason = std::strerror(written ? errno : write_error);
        std::filesystem::remove(next, error);
        return reason;
    }
    std::filesystem::rename(next, path, error);
    if (error) {
        std::filesystem::remove(next, error);
        return error.message();
    }
    return "";
}

}  // namespace

bool parse_settings(const std::string& text, settings* out, int* damaged_line)
{
    settings s;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || !parse_line(line.substr(0, equals), line.substr(equals + 1), &s)) {
            *damaged_line = number;
            return false;
        }
    }
    *out = s;
    return true;
}

std::string format_settings(const settings& s)
{
    std::string text = "# QUOBIND's settings, kept when the show ends: what the viewer last changed.\n"
                       "# An option on the command line wins for its run; --no-settings leaves this file alone.\n";
    char line[64];
    if (s.has_size) {
        std::snprintf(line, sizeof line, "window=%dx%d\n", s.width, s.height);
        text += line;
    }
    if (s.has_position) {
        std::snprintf(line, sizeof line, "position=%d,%d\n", s.x, s.y);
        text += line;
    }
    if (s.has_fullscreen)
        text += std::string("fullscreen=") + (s.fullscreen ? "yes" : "no") + "\n";
    if (s.has_volume) {
        std::snprintf(line, sizeof line, "volume=%.1f\n", std::round(s.volume * 10) / 10);
        text += line;
    }
    if (s.has_mute)
        text += std::string("mute=") + (s.mute ? "yes" : "no") + "\n";
    if (s.has_crt)
        text += std::string("crt=") + (s.crt ? "yes" : "no") + "\n";
    if (s.has_motion)
        text += std::string("motion=") + (s.blend ? "blend" : "exact") + "\n";
    if (s.has_gentle)
        text += std::string("gentle=") + (s.gentle ? "yes" : "no") + "\n";
    return text;
}

void apply_remembered_settings(program_options* options, const char* program)
{
    in_use = !options->no_settings;
    const std::filesystem::path path = user_settings_file(file_name);
    if (in_use && !path.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        int line = 0;
        damaged = in && !parse_settings(text.str(), &remembered, &line);
        if (damaged)
            std::fprintf(stderr, "%s: the settings in %s are damaged (line %d): they are not used, and are "
                                 "written anew at the end.\n", program, path.string().c_str(), line);
    }
    const settings& r = remembered;
    window_options& w = options->window;
    if (r.has_size && !w.size_given) {
        w.width = r.width;
        w.height = r.height;
        w.size_given = true;  // in the display's own pixels already
    }
    if (r.has_position) {
        w.positioned = true;
        w.x = r.x;
        w.y = r.y;
    }
    if (r.has_fullscreen && !options->fullscreen_given)
        w.fullscreen = r.fullscreen;
    if (r.has_volume && !options->volume_given)
        options->volume = r.volume;
    if (r.has_mute && !options->mute_given)
        options->mute = r.mute;
    if (r.has_crt && !options->crt_given)
        w.crt = r.crt;
    if (r.has_motion && !options->motion_given)
        w.blend = r.blend;
    if (r.has_gentle && !options->gentle_given)
        w.gentle = r.gentle;
    at_start.volume = options->volume;
    at_start.mute = options->mute;
    at_start.crt = w.crt;
    at_start.blend = w.blend;
    at_start.gentle = w.gentle;
}

void remember_settings_at_end()
{
    const std::filesystem::path path = user_settings_file(file_name);
    if (!in_use || path.empty())
        return;
    // What the viewer changed during the run is kept, and the rest stays as the file had it.
    const settings before = remembered;
    const window_place opened = window_opened_place(), last = window_last_place();
    if (opened.known && last.known) {
        if (last.w != opened.w || last.h != opened.h) {
            remembered.has_size = true;
            remembered.width = last.w;
            remembered.height = last.h;
        }
        if (last.positioned && (!opened.positioned || last.x != opened.x || last.y != opened.y)) {
            remembered.has_position = true;
            remembered.x = last.x;
            remembered.y = last.y;
        }
        if (last.fullscreen != opened.fullscreen) {
            remembered.has_fullscreen = true;
            remembered.fullscreen = last.fullscreen;
        }
    }
    // C, B and G change the picture's choices in the window only.
    const window_options picture = window_current_options();
    if (last.known && picture.crt != at_start.crt) {
        remembered.has_crt = true;
        remembered.crt = picture.crt;
    }
    if (last.known && picture.blend != at_start.blend) {
        remembered.has_motion = true;
        remembered.blend = picture.blend;
    }
    if (last.known && picture.gentle != at_start.gentle) {
        remembered.has_gentle = true;
        remembered.gentle = picture.gentle;
    }
    if (std::fabs(sound_volume() - at_start.volume) > 0.05f) {
        remembered.has_volume = true;
        remembered.volume = sound_volume();
    }
    if (sound_muted() != at_start.mute) {
        remembered.has_mute = true;
        remembered.mute = sound_muted();
    }
    const std::string text = format_settings(remembered);
    if (text == format_settings(before) && !damaged)
        return;  // nothing to keep: a viewer who changes nothing gets no file
    const std::string reason = write_whole(path, text);
    if (!reason.empty())
        std::fprintf(stderr, "The settings could not be kept in %s: %s.\n", path.string().c_str(), reason.c_str());
}
