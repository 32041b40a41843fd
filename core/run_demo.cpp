// The running order of the show: the parts of parts/part_table.h one after the other, the
// music started after the title picture (or first, where the program has no title), and the
// exit path at the end.

#include "core/run_demo.h"

#include "core/part_frame.h"
#include "core/part_names.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

#include <iterator>

namespace {

#define PART_ENTRY(name, ...) part_##name,
void (*const show_parts[])() = {SHOW_PARTS(PART_ENTRY)};
#undef PART_ENTRY
static_assert(std::size(show_parts) + 1 == part_count);

}  // namespace

void run_demo_with(void (*title)())
{
    take_close_requests();
    if (title) {
        trace_part(part_names[0]);
        title();
    }
    start_music();
    for (int i = 0; i < part_count - 1; ++i) {
        trace_part(part_names[i + 1]);
        show_parts[i]();
    }
    quit_demo();
}

void run_demo_vga() { run_demo_with(nullptr); }
