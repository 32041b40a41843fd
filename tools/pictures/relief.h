// Raised lettering: a height field from a coverage mask, and its surface normals, so that
// lettering can be lit like a bevelled solid.
#pragma once

#include "raster.h"

// 0 outside the mask, rising over about `width` pixels inside its edges to 1.
grey_image bevel_height(const grey_image& mask, float width);

struct normal {
    float x = 0;
    float y = 0;
    float z = 1;
};

// The surface normal at a pixel of a height field scaled by `depth` pixels.
normal normal_at(const grey_image& height, int x, int y, float depth);

// Diffuse and highlight light from a direction (it need not be unit length).
float diffuse_light(const normal& n, float lx, float ly, float lz);
float highlight_light(const normal& n, float lx, float ly, float lz, float power);
