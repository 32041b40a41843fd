// The running order of the show: the parts of parts/part_table.h one after the other, the
// music started after the title picture (or first, where the program has no title), and the
// exit path at the end.

#include "core/run_demo.h"

#include "core/part_frame.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

// Every part is called directly, not through a table of pointers: the browser page's build
// instruments only direct calls for its waits (cmake/web.cmake).
void run_demo_after_title()
{
    start_music();
#define RUN_PART(name, ...) \
    trace_part(#name);      \
    part_##name();
    SHOW_PARTS(RUN_PART)
#undef RUN_PART
    quit_demo();
}

void run_demo_vga()
{
    take_close_requests();
    run_demo_after_title();
}
