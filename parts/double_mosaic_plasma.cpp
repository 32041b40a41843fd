// The double-mosaic plasma: a blue-cyan plasma with a ring of 2x2 blocks in blue and white
// and inside it a rectangle of 3x3 blocks in blue and cyan. One sync window long, no fade.
#include "parts/double_mosaic_plasma.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/types.h"
#include "parts/mosaic_blocks.h"
#include "parts/parts.h"

namespace {

// Blue always 63. 0..127: green up to 63 and back, blue to cyan and back; 128..255: red and
// green together, blue to white and back, so bit 7 moves a value into the white half.
void build_blue_palette(uint8_t* palette)
{
    for (int i = 0; i < 256; ++i) {
        const int j = i & 127;
        const uint8_t level = static_cast<uint8_t>(j < 64 ? j : 127 - j);
        palette[i * 3] = i < 128 ? 0 : level;
        palette[i * 3 + 1] = level;
        palette[i * 3 + 2] = 63;
    }
}

}  // namespace

void mosaic_high(const uint8_t* src, uint8_t* dst, uint8_t size)
{
    fill_mosaic(src, dst, size, 16, [](uint8_t v) { return static_cast<uint8_t>(v | 0x80); });
}

void mosaic_inner_low(const uint8_t* src, uint8_t* dst, uint8_t size)
{
    fill_mosaic(src, dst, size, 64, [](uint8_t v) { return static_cast<uint8_t>(v & 0x7F); });
}

void draw_double_mosaic(uint8_t* plasma, uint8_t* mosaic_buffer, plasma_phases& phases, const uint8_t* wave)
{
    draw_plasma(plasma, phases, 3, 4, 0x7F, wave);
    clear_frame(mosaic_buffer);
    mosaic_high(plasma, mosaic_buffer, 2);
    blit_copy(32, 32, 287, 167, 32, 32, mosaic_buffer, plasma);
    mosaic_inner_low(plasma, mosaic_buffer, 3);
    blit_copy(64, 64, 255, 135, 64, 64, mosaic_buffer, plasma);
}

void part_double_mosaic_plasma()
{
    uint8_t* plasma = allocate_frame();
    uint8_t* mosaic_buffer = allocate_frame();
    uint8_t palette[palette_bytes];
    build_blue_palette(palette);
    uint8_t wave[256];
    build_wave_table(wave, 2);
    set_video_mode(1);
    set_palette_block(palette);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    plasma_phases phases;
    while (sync_window_open(start)) {
        escape_poll();
        draw_double_mosaic(plasma, mosaic_buffer, phases, wave);
        wait_vsync();
        show_frame(plasma);
    }
    free_buffer(plasma);
    free_buffer(mosaic_buffer);
}
