// The smear caption stamped onto a work buffer and smeared upward one pass a frame, so the
// lettering rises like flames; it is stamped again whenever the music's pattern row reaches
// a multiple of 16. Lasts one sync window; no fade.
#include "core/blit.h"
#include "core/display.h"
#include "core/kernels.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "data/resources.h"
#include "music/music.h"
#include "parts/parts.h"

void part_picture_smear()
{
    set_video_mode(1);
    uint8_t* work = allocate_frame();
    clear_frame(work);
    picture pic;
    pic.pixels = allocate_frame();
    stage_resource(smear_caption.data, smear_caption.length);
    load_pcx(swap_file_name, pic, 1);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    while (sync_window_open(start)) {
        escape_poll();
        // Non-zero picture pixels replace the work buffer; where the picture is 0 the smear
        // stays.
        blit_transparent(0, 0, frame_width - 1, frame_height - 1, 0, 0, pic.pixels, work);
        escape_poll();
        // On a row that is a multiple of 16 nothing is shown and the loop goes round again at
        // once, so the stamp is never seen unsmeared.
        while (pattern_row() % 16 != 0) {
            rise_and_average(work);
            wait_vsync();
            show_frame(work);
        }
    }

    free_buffer(work);
    free_buffer(pic.pixels);
}
