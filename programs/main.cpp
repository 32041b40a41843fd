// The show in a desktop window: real time, SDL2 for the display, keys and sound.
#include "core/run_demo.h"
#include "options.h"
#include "platform/machine/machine.h"
#include "platform/host/standard_descriptors.h"
#include "platform/machine/sound.h"
#include "platform/outputs/window/window.h"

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

int main(int argc, char** argv)
{
    open_closed_standard_descriptors();
    program_options options = parse_program_options(argc, argv, program_name, with_title);
    options.window.class_name = installed_name;
    sound_set_volume(static_cast<float>(options.volume));
    sound_set_muted(options.mute);
    const machine_output* window = window_output(options.window);
    if (options.from)
        machine_start_at_part(options.from, window, true);
    else
        machine_start_real(window);
    run_demo();
}
