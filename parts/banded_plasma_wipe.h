// The banded plasma wiping down over a 16-colour picture.
#pragma once

#include "core/kernels.h"

#include <cstdint>

// Band n (entries 16n..16n + 15) is the picture's colours 0..15 darkened by n, each
// component held at 0 rather than going below it.
void build_bands(uint8_t* palette);

// One frame's drawing: the plasma of band numbers into plasma (phases advanced), the
// picture copied into display and the plasma's rows 0..wipe_depth ORed over it.
void draw_banded_wipe(uint8_t* display, uint8_t* plasma, const uint8_t* picture_pixels, plasma_phases& phases,
                      const uint8_t* wave, uint32_t wipe_depth);

// Steps the pulse counter and writes the 32 pulsed entries (colours 6 and 15 of every band)
// to the DAC: reds 63 and 50, swapped every two frames, darkened band by band.
void pulse_reds(int& counter);
