// The show in a web browser. The page passes what its address asks for: --test runs the show
// in virtual time for the browser tests, --hashes hands every frame's hash to the page,
// --no-title runs the show as demo-vga does, --motion blend mixes frames between refreshes,
// --crt draws the CRT look, --gentle softens the flashes,
// --from PART and --at [M:]SS start at a part or a time as the programs' options do, --loop
// plays the show again from its start when it ends; --volume N and --mute give the volume and
// mute the page kept in the browser from before. A seek or a jump leaves the show where it is
// by throwing show_jump (platform/machine/machine.h), caught here as the programs catch it:
// the page is built with emscripten's exceptions, whose calls asyncify's waits unwind and
// rewind through (cmake/web.cmake). That keeps one way of leaving the show for every program,
// where a new instance of the page's program at the target would have to carry the audio
// context, the canvas and the page's state over and start it all again.
#include "core/part_names.h"
#include "core/run_demo.h"
#include "numbers.h"
#include "usage.h"
#include "platform/machine/machine.h"
#include "platform/machine/sound.h"
#include "platform/outputs/web/web.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    web_options options;
    bool no_title = false;
    const char* from = nullptr;
    int64_t at_ms = -1;
    bool loop = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--test") == 0)
            options.test = true;
        else if (std::strcmp(argv[i], "--hashes") == 0)
            options.hashes = true;
        else if (std::strcmp(argv[i], "--no-title") == 0)
            no_title = true;
        else if (std::strcmp(argv[i], "--motion") == 0 && i + 1 < argc)
            options.blend = std::strcmp(argv[++i], "blend") == 0;
        else if (std::strcmp(argv[i], "--crt") == 0)
            options.crt = true;
        else if (std::strcmp(argv[i], "--gentle") == 0)
            options.gentle = true;
        else if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc)
            from = argv[++i];
        else if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc)
            at_ms = parse_show_time(argv[++i], &at_ms) ? at_ms : -1;  // a time it cannot read: none
        else if (std::strcmp(argv[i], "--loop") == 0)
            loop = true;
        else if (std::strcmp(argv[i], "--volume") == 0 && i + 1 < argc)
            sound_set_volume(std::clamp(static_cast<float>(std::atof(argv[++i])), 0.0f, 100.0f));
        else if (std::strcmp(argv[i], "--mute") == 0)
            sound_set_muted(true);
    }
    const int first = no_title ? 1 : 0;
    const show_timeline& timeline = find_show_timeline(!no_title);
    set_web_show(timeline_parts{part_plain_names + first, timeline.part_start_ms + first, part_count - first,
                                timeline.length_ms},
                 part_names + first, true);
    options.key_help = key_help_lines();
    options.key_help_count = key_help_line_count();
    if (options.test)
        machine_start_virtual(web_output(options));
    else if (from && find_part_name(from, !no_title) >= 0)
        machine_start_at_part(from, web_output(options), true);
    else if (at_ms >= 0)
        machine_start_at_time(at_ms * 1000000, web_output(options), true);
    else
        machine_start_real(web_output(options));
    machine_set_parts(part_names + first, part_count - first, loop);
    for (;;) {
        try {
            if (no_title)
                run_demo_vga();
            run_demo();
        } catch (const show_jump&) {
            reset_show();
            machine_begin_jump();
        }
    }
}
