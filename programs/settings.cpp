// The settings the programs remember between runs, read at the start and written at the end.

#include "settings.h"

#include "options.h"
#include "platform/host/settings_file.h"
#include "platform/host/settings_path.h"
#include "platform/machine/sound.h"
#include "platform/outputs/window/window.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* file_name = "settings";

settings remembered;        // the file's, updated at the end
settings at_start;          // the sound and the picture at the run's start: the file's, the command line's over it
bool in_use = false;        // not with --no-settings, nor when the file cannot be read
std::string file_text;      // the file as it was read, its comments and other lines kept when it is written

// "line 4", "lines 2 and 7", "lines 2, 5, 7, 9, 11 and more".
std::string line_numbers(const std::vector<int>& lines)
{
    constexpr size_t most = 5;
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < lines.size() && i < most; ++i) {
        const bool last = i + 1 == lines.size() || i + 1 == most;
        text += (i == 0 ? "" : last && lines.size() <= most ? " and " : ", ") + std::to_string(lines[i]);
    }
    return text + (lines.size() > most ? " and more" : "");
}

// The file's settings into `remembered`, its text into `file_text`; one line for a file that
// is not used, or for its damaged lines. A file that cannot be read is never written.
void read_remembered(const std::filesystem::path& path, const char* program)
{
    const settings_read_result file = read_settings_file(path);
    const std::string name = path.string();
    if (file.outcome == settings_read_outcome::refused || file.outcome == settings_read_outcome::unreadable) {
        std::fprintf(stderr, "%s: the settings in %s %s (%s): the show starts with the defaults, and the file is "
                             "left as it is.\n", program, name.c_str(),
                     file.outcome == settings_read_outcome::refused ? "are not read" : "cannot be read",
                     file.reason.c_str());
        in_use = false;
        return;
    }
    file_text = file.text;
    std::vector<int> bad_lines;
    if (!parse_settings(file_text, &remembered, &bad_lines))
        std::fprintf(stderr, "%s: in the settings in %s, %s %s not understood and passed over.\n", program,
                     name.c_str(), line_numbers(bad_lines).c_str(), bad_lines.size() == 1 ? "is" : "are");
}

}  // namespace

void apply_remembered_settings(program_options* options, const char* program)
{
    in_use = !options->no_settings;
    remembered = settings{};
    file_text.clear();
    const std::filesystem::path path = user_settings_file(file_name);
    if (in_use && !path.empty())
        read_remembered(path, program);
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
    // The screenshots' folder: the command line's, the file's, or the user's pictures.
    static const std::string pictures = user_pictures_folder();
    if (!options->screenshots)
        options->screenshots = r.has_screenshots ? r.screenshots.c_str() : pictures.c_str();
    w.screenshots = options->screenshots;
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
    const std::string text = format_settings(remembered, file_text);
    if (text == format_settings(before, file_text))
        return;  // nothing to keep: a viewer who changes nothing gets no file, and the file stays as it is
    const std::string reason = write_settings_file(path, text);
    if (!reason.empty())
        std::fprintf(stderr, "The settings could not be kept in %s: %s.\n", path.string().c_str(), reason.c_str());
}
