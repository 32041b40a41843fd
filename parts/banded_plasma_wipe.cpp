// The banded plasma wipe: the 16-colour wipe picture, over which a plasma wipes down two rows
// a frame; where it lies each pixel shows in one of 16 darker copies of the picture's colours,
// chosen by the plasma. Two colours pulse between two reds. One sync window long, ending in
// the white flash and fade.
#include "parts/banded_plasma_wipe.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "parts/parts.h"

#include <cstring>

namespace {

uint8_t darken(uint8_t component, int n) { return static_cast<uint8_t>(component < n ? 0 : component - n); }

}  // namespace

void build_bands(uint8_t* palette)
{
    for (int n = 1; n < 16; ++n)
        for (int i = 0; i < 16 * 3; ++i)
            palette[n * 16 * 3 + i] = darken(palette[i], n);
}

void draw_banded_wipe(uint8_t* display, uint8_t* plasma, const uint8_t* picture_pixels, plasma_phases& phases,
                      const uint8_t* wave, uint32_t wipe_depth)
{
    draw_plasma(plasma, phases, 3, 4, 0xF0, wave);
    std::memcpy(display, picture_pixels, frame_pixels);
    // Picture values are 0..15 and plasma values multiples of 16: the OR sets the band.
    blit_or(0, 0, 319, wipe_depth, 0, 0, plasma, display);
}

void pulse_reds(int& counter)
{
    counter = (counter + 1) % 4;
    uint8_t red_6 = counter >= 2 ? 63 : 50;
    uint8_t red_15 = counter >= 2 ? 50 : 63;
    // The darkening carries over from band to band: band n is n steps darker than band n - 1.
    for (int n = 0; n < 16; ++n) {
        red_6 = darken(red_6, n);
        red_15 = darken(red_15, n);
        const uint8_t colour_15[3] = {red_15, 0, 0};
        const uint8_t colour_6[3] = {red_6, 0, 0};
        set_dac_entry(static_cast<uint8_t>(16 * n + 15), colour_15);
        set_dac_entry(static_cast<uint8_t>(16 * n + 6), colour_6);
    }
}

void part_banded_plasma_wipe()
{
    static const uint8_t wipe_source[] = {
#include "wipe.pcx.inc"
    };
    uint8_t wipe[sizeof wipe_source];
    std::memcpy(wipe, wipe_source, sizeof wipe);

    set_video_mode(1);
    // Once the bands are built entry 16 is colour 0 of band 1.
    set_border_colour(16);
    uint8_t* display = allocate_frame();
    uint8_t* plasma = allocate_frame();
    picture pic;
    pic.pixels = allocate_frame();
    stage_resource(wipe, sizeof wipe);
    load_pcx(swap_file_name, pic, 0);
    build_bands(pic.palette);
    set_picture_palette(pic);
    show_frame(pic.pixels);
    uint8_t wave[256];
    build_wave_table(wave, 2);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    plasma_phases phases;
    uint32_t wipe_depth = 0;
    int pulse = 0;
    while (sync_window_open(start)) {
        escape_poll();
        draw_banded_wipe(display, plasma, pic.pixels, phases, wave, wipe_depth);
        wipe_depth += 2;
        if (wipe_depth > 198)
            wipe_depth = 199;
        pulse_reds(pulse);
        wait_vsync();
        show_frame(display);
    }
    fade_white_to_black();
    free_buffer(display);
    free_buffer(plasma);
    free_buffer(pic.pixels);
}
