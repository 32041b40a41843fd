// Raised lettering: a height field from a coverage mask, and its surface normals.

#include "relief.h"

#include <algorithm>
#include <cmath>

// Mask coverage becomes a height field, slopes between neighbouring pixels become unit normals,
// and the lights are dot products with those normals. bevel_height shapes its profile with a
// square root, so it climbs steeply at the rim and flattens inward: a blurred value of 0.625 gives
// t = 0.25 and height 0.5 under full coverage.
grey_image bevel_height(const grey_image& mask, float width)
{
    const grey_image soft = blur_grey(mask, width / 2);
    grey_image height = make_grey(mask.width, mask.height);
    for (size_t i = 0; i < height.v.size(); ++i) {
        // The blurred mask is 0.5 on the edge and 1 well inside; take the inner half.
        const float t = clamp01((soft.v[i] - 0.5f) * 2);
        height.v[i] = mask.v[i] > 0 ? std::sqrt(t) * mask.v[i] : 0;
    }
    return height;
}

normal normal_at(const grey_image& height, int x, int y, float depth)
{
    const float dx = (grey_at(height, x + 1, y) - grey_at(height, x - 1, y)) * 0.5f * depth;
    // Coordinates are clamped, so border pixels need no special case.
    const float dy = (grey_at(height, x, y + 1) - grey_at(height, x, y - 1)) * 0.5f * depth;
    const float length = std::sqrt(dx * dx + dy * dy + 1);
    return {-dx / length, -dy / length, 1 / length};
}

float diffuse_light(const normal& n, float lx, float ly, float lz)
{
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    return std::max(0.0f, (n.x * lx + n.y * ly + n.z * lz) / length);
}

float highlight_light(const normal& n, float lx, float ly, float lz, float power)
{
    const float length = std::sqrt(lx * lx + ly * ly + lz * lz);
    // Adding 1 to z gives the half vector between the light and a viewer looking straight down.
    float hx = lx / length, hy = ly / length, hz = lz / length + 1;
    const float h_length = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= h_length;
    hy /= h_length;
    hz /= h_length;
    return std::pow(std::max(0.0f, n.x * hx + n.y * hy + n.z * hz), power);
}
