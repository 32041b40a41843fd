// The plasma with the bouncing additive ball.
#pragma once

#include "core/kernels.h"

#include <cstdint>

// One frame's drawing: the plasma into frame (phases advanced), then the ball's 47x47 corner
// of ball_pixels added at (x, y), cut where it would pass the frame's right or bottom edge.
void draw_plasma_with_ball(uint8_t* frame, plasma_phases& phases, const uint8_t* wave, const uint8_t* ball_pixels,
                           uint32_t x, uint32_t y);
