// The show in a desktop window: real time, SDL2 for the display, keys and sound.
#include "core/part_names.h"
#include "core/run_demo.h"
#include "options.h"
#include "settings.h"
#include "usage.h"
#include "platform/machine/machine.h"
#include "platform/host/standard_descriptors.h"
#include "platform/machine/sound.h"
#include "platform/outputs/window/window.h"

#include <cstdio>
#include <cstdlib>

#ifdef SHOW_TITLE_PICTURE
constexpr const char* installed_name = "quobind";
constexpr bool with_title = true;
#else
constexpr const char* installed_name = "quobind-vga";
constexpr bool with_title = false;
#endif
// What the program calls itself in its help and its errors: on Windows its file's name in the
// zip, elsewhere the command it is installed as.
#ifdef _WIN32
constexpr const char* program_name = with_title ? "demo.exe" : "demo-vga.exe";
#else
constexpr const char* program_name = installed_name;
#endif

namespace {

// The show, run again from its beginning each time it is left for another part or played
// again (platform/machine/machine.h: show_jump).
[[noreturn]] void run_show()
{
    for (;;) {
        try {
#ifdef SHOW_TITLE_PICTURE
            run_demo();
#else
            run_demo_vga();  // demo-vga links neither the title picture nor its part
#endif
        } catch (const show_jump&) {
            reset_show();
            machine_begin_jump();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    open_closed_standard_descriptors();
    program_options options = parse_program_options(argc, argv, program_name, with_title);
    options.window.class_name = installed_name;
    if (options.list_audio_devices)
        return sound_list_devices(stdout);
    // The photosensitivity warning is the first thing a viewer at a terminal reads.
    if (standard_error_is_terminal())
        std::fprintf(stderr, "%s\n", usage_warning);
    apply_remembered_settings(&options, installed_name);
    std::atexit(remember_settings_at_end);  // the show ends through std::exit
    sound_choose_device(options.audio_device);
    sound_set_volume(options.volume);
    sound_set_muted(options.mute);
    const int first = with_title ? 0 : 1;
    const show_timeline& timeline = find_show_timeline(with_title);
    options.window.timeline = timeline_parts{part_plain_names + first, timeline.part_start_ms + first,
                                             part_count - first, timeline.length_ms};
    options.window.key_help = key_help_lines();
    options.window.key_help_count = key_help_line_count();
    const machine_output* window = window_output(options.window);
    machine_set_parts(part_names + first, part_count - first, options.loop);
    if (options.from)
        machine_start_at_part(options.from, window, true);
    else if (options.at_ms >= 0)
        machine_start_at_time(options.at_ms * 1000000, window, true);
    else
        machine_start_real(window);
    run_show();
}
