// The plasma with the bouncing additive ball: a black-red-black plasma with the red ball
// picture added onto it, bouncing four pixels a frame on each axis. One sync window long,
// ending in the white flash and fade.
#include "parts/plasma_bouncing_sprite.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "parts/parts.h"

#include <algorithm>
#include <cstring>

namespace {

void set_entry(uint8_t* palette, int i, int red, int green, int blue)
{
    palette[i * 3] = static_cast<uint8_t>(red);
    palette[i * 3 + 1] = static_cast<uint8_t>(green);
    palette[i * 3 + 2] = static_cast<uint8_t>(blue);
}

// 0..127: black up to red and back down. The ball lifts plasma values of 81 and more into
// 128..174; there the ramp carries on from full red through orange and yellow to white, so
// the ball shows as a bright highlight.
void build_red_palette(uint8_t* palette)
{
    for (int i = 0; i < 128; ++i)
        set_entry(palette, i, i < 64 ? i : 127 - i, 0, 0);
    for (int j = 0; j < 128; ++j) {
        if (j < 24)
            set_entry(palette, 128 + j, 63, j * 63 / 23, 0);         // red, orange, yellow
        else if (j < 48)
            set_entry(palette, 128 + j, 63, 63, (j - 24) * 63 / 23); // yellow to white
        else
            set_entry(palette, 128 + j, 63, 63, 63);
    }
}

// A step turns once the position has passed its limit; the position past it is drawn once.
void bounce(uint32_t& position, int& step, uint32_t low, uint32_t high)
{
    position = static_cast<uint32_t>(static_cast<int>(position) + step);
    if (position < low || position > high)
        step = -step;
}

}  // namespace

void draw_plasma_with_ball(uint8_t* frame, plasma_phases& phases, const uint8_t* wave, const uint8_t* ball_pixels,
                           uint32_t x, uint32_t y)
{
    draw_plasma(frame, phases, 3, 4, 0x7F, wave);
    const uint32_t x1 = std::min<uint32_t>(46, 319 - x);
    const uint32_t y1 = std::min<uint32_t>(46, 199 - y);
    blit_add(0, 0, x1, y1, static_cast<int32_t>(x), static_cast<int32_t>(y), ball_pixels, frame);
}

void part_plasma_bouncing_sprite()
{
    static const uint8_t red_ball_source[] = {
#include "red_ball.pcx.inc"
    };
    uint8_t red_ball[sizeof red_ball_source];
    std::memcpy(red_ball, red_ball_source, sizeof red_ball);

    stage_resource(red_ball, sizeof red_ball);
    set_video_mode(1);
    uint8_t* frame = allocate_frame();
    picture ball;
    ball.pixels = allocate_frame();
    load_pcx(swap_file_name, ball, 1);
    uint8_t palette[palette_bytes];
    build_red_palette(palette);
    uint8_t wave[256];
    build_wave_table(wave, 2);
    set_palette_block(palette);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    plasma_phases phases;
    uint32_t x = 6, y = 6;
    int dx = 4, dy = 4;
    while (sync_window_open(start)) {
        escape_poll();
        draw_plasma_with_ball(frame, phases, wave, ball.pixels, x, y);
        wait_vsync();
        show_frame(frame);
        bounce(x, dx, 5, 270);
        bounce(y, dy, 5, 150);
    }
    fade_white_to_black();
    free_buffer(frame);
    free_buffer(ball.pixels);
}
