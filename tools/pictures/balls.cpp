// The two sprite balls: shaded spheres lit from the upper left, in the value ranges their
// parts add or stamp onto a plasma. The screen shows a 320x200 pixel 1.2 times as tall as it
// is wide, so each ball is an ellipse 1.2 times as wide as tall in pixels: round on screen.
#include "pictures.h"
#include "quantise.h"
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pixel_aspect = 1.2f;

// Brightness 0..1 of a sphere seen on screen at a pixel, or -1 outside it: centred on
// (centre, centre), `radius` pixels across horizontally and radius / 1.2 rows vertically.
// The light comes from the upper left and a little from the front.
float sphere_shade(int x, int y, float centre, float radius)
{
    const float nx = (x - centre) / radius;
    const float ny = (y - centre) * pixel_aspect / radius;
    const float r2 = nx * nx + ny * ny;
    if (r2 > 1)
        return -1;
    const float nz = std::sqrt(1 - r2);
    const float lx = -0.55f, ly = -0.62f, lz = 0.56f;
    const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Blinn highlight: the half vector between the light and the viewer (0, 0, 1).
    const float hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
    const float shine = std::pow(std::max(0.0f, (nx * lx + ny * ly + nz * (lz + 1)) / hl), 28.0f);
    return clamp01(0.08f + 0.72f * diffuse + 0.45f * shine);
}

}  // namespace

// Values 32..47 in an ellipse within columns 0..44, centred on row 22; the rest 0. The file's palette is
// the black-red-black ramp the part programs, so the file looks as the part shows it.
pcx_image make_red_ball()
{
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 128; ++i)
        set_dac_entry(image, i, i < 64 ? i : 127 - i, 0, 0);
    for (int y = 0; y <= 44; ++y)
        for (int x = 0; x <= 44; ++x) {
            const float shade = sphere_shade(x, y, 22, 22.5f);
            if (shade < 0)
                continue;
            const int level = std::clamp(dither_level(shade * 15, x, y), 0, 15);
            image.pixels[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(32 + level);
        }
    return image;
}

// Values 56 (brightest) to 63 (darkest) in an ellipse within columns 0..48, centred on row 24. Entries 0..47
// are the plasma's blue ramp, entries 56..63 the ball's oranges.
pcx_image make_orange_ball()
{
    static const int rising[16] = {0, 2, 4, 7, 10, 13, 16, 18, 21, 24, 27, 29, 32, 35, 38, 40};
    static const int falling[16] = {39, 36, 33, 31, 28, 25, 23, 20, 17, 15, 12, 10, 7, 4, 2, 0};
    static const int ball[8][3] = {{63, 42, 23}, {63, 38, 16}, {63, 34, 8}, {63, 30, 0},
                                   {57, 27, 0},  {51, 24, 0},  {45, 21, 0}, {39, 19, 0}};
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 16; ++i) {
        set_dac_entry(image, i, 0, 0, rising[i]);
        set_dac_entry(image, 32 + i, 0, 0, falling[i]);
    }
    for (int i = 0; i < 8; ++i)
        set_dac_entry(image, 56 + i, ball[i][0], ball[i][1], ball[i][2]);
    for (int y = 0; y <= 48; ++y)
        for (int x = 0; x <= 48; ++x) {
            const float shade = sphere_shade(x, y, 24, 24.5f);
            if (shade < 0)
                continue;
            const int level = std::clamp(dither_level(shade * 7, x, y), 0, 7);
            image.pixels[static_cast<size_t>(y) * 320 + x] = static_cast<uint8_t>(63 - level);
        }
    return image;
}
