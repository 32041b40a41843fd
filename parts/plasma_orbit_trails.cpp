// The plasma with orbiting trails: a plasma in blue bands under one of four trail buffers in
// turn. The orange ball circles an ellipse and is stamped into the next buffer every frame;
// nothing erases them, so a ring of balls builds up and shifts as the buffers take turns. One
// sync window long, ending in the white flash and fade.
#include "parts/plasma_orbit_trails.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "parts/parts.h"

#include <cmath>
#include <cstring>

void place_orbit_ball(float theta, int& x, int& y)
{
    const double angle = theta;
    x = static_cast<int>(120.0 * std::sin(angle) + 140.0);
    y = static_cast<int>(64.0 * std::cos(angle) + 80.0);
}

void draw_orbit_trails(uint8_t* frame, uint8_t* const trails[4], orbit_state& state, const uint8_t* wave,
                       const uint8_t* ball_pixels)
{
    // The mask keeps bits 0..3 and 5: the rising and the falling half of the blue ramp.
    draw_plasma(frame, state.phases, 3, 4, 0x2F, wave);
    state.turn = (state.turn + 1) % 4;
    int x = 0, y = 0;
    place_orbit_ball(state.theta, x, y);
    // The sum is formed in double precision and kept in single precision.
    state.theta = static_cast<float>(static_cast<double>(state.theta) + 0.1);
    uint8_t* trail = trails[state.turn];
    blit_transparent(0, 0, 48, 48, x, y, ball_pixels, trail);
    blit_transparent(0, 0, 319, 199, 0, 0, trail, frame);
}

void part_plasma_orbit_trails()
{
    static const uint8_t orange_ball_source[] = {
#include "orange_ball.pcx.inc"
    };
    uint8_t orange_ball[sizeof orange_ball_source];
    std::memcpy(orange_ball, orange_ball_source, sizeof orange_ball);

    uint8_t* frame = allocate_frame();
    uint8_t* trails[4];
    for (uint8_t*& trail : trails) {
        trail = allocate_frame();
        clear_frame(trail);
    }
    set_video_mode(1);
    stage_resource(orange_ball, sizeof orange_ball);
    picture ball;
    ball.pixels = allocate_frame();
    load_pcx(swap_file_name, ball, 1);   // the ball's palette is the part's
    uint8_t wave[256];
    build_wave_table(wave, 4);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    orbit_state state;
    while (sync_window_open(start)) {
        escape_poll();
        draw_orbit_trails(frame, trails, state, wave, ball.pixels);
        wait_vsync();
        show_frame(frame);
    }
    fade_white_to_black();
    free_buffer(frame);
    for (uint8_t* trail : trails)
        free_buffer(trail);
    free_buffer(ball.pixels);
}
