// The flash poster shown once and flashed between its negative and its positive by
// reprogramming entries 0 and 255 at every retrace, in a cycle of seven frames: four
// negative, three positive. Lasts one sync window; no fade.
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "data/resources.h"
#include "parts/parts.h"

namespace {

const uint8_t white[3] = {63, 63, 63};
const uint8_t black[3] = {0, 0, 0};

}  // namespace

void part_flashing_picture()
{
    picture pic;
    set_video_mode(1);
    pic.pixels = allocate_frame();
    stage_resource(flash_poster.data, flash_poster.length);
    load_pcx(swap_file_name, pic, 1);
    // Entry 1 is black and the flashing never touches it.
    set_border_colour(1);
    show_frame(pic.pixels);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    int c = 0;
    while (sync_window_open(start)) {
        escape_poll();
        wait_vsync();
        c = (c + 1) % 7;
        if (c >= 4) {
            set_dac_entry(255, white);
            set_dac_entry(0, black);
        } else {
            set_dac_entry(255, black);
            set_dac_entry(0, white);
        }
    }

    free_buffer(pic.pixels);
}
