// The show as the libretro core runs it: either program's show, chosen by the core's option,
// with the jumps to another part over its parts, and its state put back for a start again.
#include "core/part_names.h"
#include "core/run_demo.h"
#include "platform/machine/machine.h"
#include "platform/outputs/libretro/core_output.h"

void run_core_show(bool with_title)
{
    const int first = with_title ? 0 : 1;
    machine_set_parts(part_names + first, part_count - first, false);
    for (;;) {
        try {
            if (with_title)
                run_demo();
            run_demo_vga();
        } catch (const show_jump&) {
            reset_show();
            machine_begin_jump();
        }
    }
}

void reset_core_show() { reset_show(); }
