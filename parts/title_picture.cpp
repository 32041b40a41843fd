// The title picture: 640x480 in 256 colours, faded in from black, held for 256 retraces and
// faded out, before the music starts. Only in demo.
#include "parts/title_picture.h"

#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "data/resources.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

#include <cstring>

// Copies the picture into video memory through the 64 KiB window: four whole windows and
// 45,056 bytes of the fifth.
void show_hires_frame(const uint8_t* pixels)
{
    for (uint16_t window = 0; window < 5; ++window) {
        set_vesa_bank(window);
        const int offset = window * 65536;
        const int bytes = window < 4 ? 65536 : hires_pixels - 4 * 65536;
        std::memcpy(video_memory(), pixels + offset, static_cast<size_t>(bytes));
    }
}

void part_title_picture()
{
    picture title;
    set_video_mode(2);
    title.pixels = allocate_buffer(hires_allocation);
    stage_resource(title_picture.data, title_picture.length);
    load_pcx_hires(swap_file_name, title, 0);
    black_palette();
    drain_keyboard();
    show_hires_frame(title.pixels);
    fade_in(title);
    wait_frames(256);
    fade_out(title);
    free_buffer(title.pixels);
    set_video_mode(1);
}
