// The show with its title picture, as demo runs it: in the title's own library, so that a
// program without the title (demo-vga) links neither the part nor its picture.

#include "core/run_demo.h"

#include "core/part_frame.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

void run_demo()
{
    take_close_requests();
#define RUN_TITLE(name) \
    trace_part(#name);  \
    part_##name();
    TITLE_PART(RUN_TITLE)
#undef RUN_TITLE
    run_demo_after_title();
}
