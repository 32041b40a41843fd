// The mosaic plasma: a black-yellow-black plasma over the whole screen with a centred inset
// drawn in square blocks whose size bounces between 1 and 32, one sync window long, ending in
// the white flash and fade.
#include "parts/mosaic_plasma.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "parts/mosaic_blocks.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

namespace {

// Written by this part alone; entries 128..255 stay black (pixel values never reach them).
uint8_t mosaic_palette[palette_bytes];

void build_mosaic_palette()
{
    for (int i = 0; i < 128; ++i) {
        const uint8_t level = static_cast<uint8_t>(i < 64 ? i : 127 - i);
        mosaic_palette[i * 3] = level;
        mosaic_palette[i * 3 + 1] = level;
    }
}

// The block size steps by one a frame; at either end the step turns and the size stays for
// one more frame, so 32 and 1 each show twice.
void bounce_block_size(int& size, int& step)
{
    const int next = size + step;
    if (next > 32 || next < 1)
        step = -step;
    else
        size = next;
}

}  // namespace

void mosaic(const uint8_t* src, uint8_t* dst, uint8_t size)
{
    fill_mosaic(src, dst, size, 16, [](uint8_t v) { return v; });
}

void draw_mosaic_plasma(uint8_t* plasma, uint8_t* mosaic_buffer, plasma_phases& phases, uint8_t block_size,
                        const uint8_t* wave)
{
    draw_plasma(plasma, phases, 4, 8, 0x7F, wave);
    clear_frame(mosaic_buffer);
    mosaic(plasma, mosaic_buffer, block_size);
    blit_copy(32, 32, 287, 167, 32, 32, mosaic_buffer, plasma);
}

void part_mosaic_plasma()
{
    uint8_t* plasma = allocate_frame();
    uint8_t* mosaic_buffer = allocate_frame();
    build_mosaic_palette();
    uint8_t wave[256];
    build_wave_table(wave, 2);
    // This part makes the BIOS mode call itself; the mode set resets the DAC, so the palette
    // comes after it.
    bios_set_video_mode(0x13);
    set_palette_block(mosaic_palette);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    plasma_phases phases;
    int block_size = 2;
    int step = 1;
    while (sync_window_open(start)) {
        escape_poll();
        draw_mosaic_plasma(plasma, mosaic_buffer, phases, static_cast<uint8_t>(block_size), wave);
        // Waits for the end of a retrace: returns as soon as one in progress is over.
        wait_until_retrace();
        wait_until_retrace_over();
        show_frame(plasma);
        bounce_block_size(block_size, step);
    }
    fade_white_to_black();
    free_buffer(plasma);
    free_buffer(mosaic_buffer);
}
