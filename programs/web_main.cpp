// The show in a web browser. The page passes what its address asks for: --test runs the show
// in virtual time for the browser tests, --hashes hands every frame's hash to the page,
// --no-title runs the show as demo-vga does, --motion blend mixes frames between refreshes,
// --from PART starts at a part as the programs' option does.
#include "core/part_names.h"
#include "core/run_demo.h"
#include "platform/machine/machine.h"
#include "platform/outputs/web/web.h"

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
        else if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc)
            from = argv[++i];
    }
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
