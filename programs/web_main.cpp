// The show in a web browser. The page passes what its address asks for: --test runs the show
// in virtual time for the browser tests, --hashes hands every frame's hash to the page,
// --no-title runs the show as demo-vga does, --motion blend mixes frames between refreshes,
// --crt draws the CRT look, --gentle softens the flashes,
// --from PART starts at a part as the programs' option does; --volume N and --mute give the
// volume and mute the page kept in the browser from before.
#include "core/part_names.h"
#include "core/run_demo.h"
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
        else if (std::strcmp(argv[i], "--volume") == 0 && i + 1 < argc)
            sound_set_volume(std::clamp(static_cast<float>(std::atof(argv[++i])), 0.0f, 100.0f));
        else if (std::strcmp(argv[i], "--mute") == 0)
            sound_set_muted(true);
    }
    const int first = no_title ? 1 : 0;
    const show_timeline& timeline = find_show_timeline(!no_title);
    set_web_show(timeline_parts{part_plain_names + first, timeline.part_start_ms + first, part_count - first,
                                timeline.length_ms},
                 part_names + first, false);
    options.key_help = key_help_lines();
    options.key_help_count = key_help_line_count();
    if (options.test)
        machine_start_virtual(web_output(options));
    else if (from && find_part_name(from, !no_title) >= 0)
        machine_start_at_part(from, web_output(options), true);
    else
        machine_start_real(web_output(options));
    if (no_title)
        run_demo_vga();
    run_demo();
}
