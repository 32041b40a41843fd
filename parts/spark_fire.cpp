// The spark fire: every frame 512 sparks land on one buffer that is never cleared, and a
// rise-and-average pass lifts and smears everything one row, shown in the ramp palette. One
// sync window long, with no fade.
#include "parts/spark_fire.h"

#include "core/display.h"
#include "core/kernels.h"
#include "core/part_frame.h"
#include "core/types.h"
#include "parts/parts.h"

void scatter_sparks(uint8_t* frame)
{
    for (int i = 0; i < 512; ++i) {
        const int row = random_number() % 190 + 5;
        const int column = random_number() % 310 + 5;
        frame[row * frame_width + column] = 255;
    }
}

void draw_spark_fire(uint8_t* frame)
{
    scatter_sparks(frame);
    rise_and_average(frame);
}

void part_spark_fire()
{
    set_video_mode(1);
    uint8_t* frame = allocate_frame();
    clear_frame(frame);
    uint8_t palette[palette_bytes];
    build_ramp_palette(palette);
    set_palette_block(palette);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    while (sync_window_open(start)) {
        escape_poll();
        draw_spark_fire(frame);
        wait_vsync();
        show_frame(frame);
    }
    free_buffer(frame);
}
