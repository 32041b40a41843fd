// The plasma with the orbiting ball and its trails in four rotating buffers.
#pragma once

#include "core/kernels.h"

#include <cstdint>

// What moves from frame to frame: the plasma's phases, the trail buffer last used and the
// orbit angle, kept in single precision.
struct orbit_state {
    plasma_phases phases;
    int turn = 0;
    float theta = 0.0f;
};

// The ball's top-left corner on its ellipse at angle theta.
void place_orbit_ball(float theta, int& x, int& y);

// One frame's drawing: the banded plasma into frame, the next trail buffer in turn, the
// ball's corner from the angle and the angle's step, the ball's 49x49 corner of ball_pixels
// stamped into that trail, and the whole trail laid over frame.
void draw_orbit_trails(uint8_t* frame, uint8_t* const trails[4], orbit_state& state, const uint8_t* wave,
                       const uint8_t* ball_pixels);
