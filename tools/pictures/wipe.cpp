// The wipe picture: a volcano erupting at dusk in sixteen colours. Values 6 and 15 are the
// two reds the part pulses, so they lie only on the lava, which then seems to flow and glow.
// The part shows the picture through fifteen ever darker bands, each one DAC unit darker in
// every component than the one before. So the scene is lit but its colours are mid-tones,
// which fifteen units darken by a good part, and it has next to no black: every colour but
// 0 keeps darkening through all fifteen bands.
#include "pictures.h"
#include "quantise.h"
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

enum wipe_colour : uint8_t {
    black = 0, sky_top = 1, sky = 2, sky_low = 3, glow = 4, far_hills = 5, lava_a = 6, orange = 7,
    yellow = 8, rock = 9, rock_lit = 10, smoke = 11, smoke_lit = 12, white_hot = 13, ember = 14, lava_b = 15,
};

// In DAC units. Entry 0 stays black: band 1's colour 0 is the border.
const int entries[16][3] = {
    {0, 0, 0},     {15, 23, 44}, {25, 31, 50}, {41, 31, 38}, {54, 36, 20}, {21, 21, 33}, {50, 0, 0},  {63, 31, 0},
    {63, 55, 15},  {25, 16, 14}, {40, 20, 12}, {31, 29, 33}, {46, 33, 29}, {63, 60, 50}, {40, 8, 2},  {63, 0, 0},
};

constexpr int crater_x = 158;
constexpr int crater_y = 62;

// The volcano's surface row at a column: a cone with a rough ridge and a notched crater.
float slope_top(int x)
{
    const float d = std::abs(static_cast<float>(x - crater_x));
    const float rough = 6 * (fractal_noise(x / 9.0f, 3.5f, 3, 41) - 0.5f);
    if (d < 18)
        return crater_y + 2 + rough * 0.3f;
    return crater_y + (d - 18) * 0.62f + (d - 18) * (d - 18) * 0.0009f + rough;
}

// Lava streams: their centre column at a row, each leaving the crater's rim and winding
// down the flank into the river.
float stream_centre(int stream, float y)
{
    static const float start[4] = {-14, -5, 6, 15};
    static const float drift[4] = {-0.95f, -0.28f, 0.35f, 1.05f};
    const float t = y - crater_y;
    return crater_x + start[stream] + drift[stream] * t + 4.5f * std::sin(t / (9.0f + stream) + stream * 1.7f);
}

float stream_width(float y) { return 1.6f + (y - crater_y) * 0.035f; }

// 0 outside the lava, up to 1 in the middle of a stream or of the river.
float lava_heat(int x, int y)
{
    float heat = 0;
    const float fy = static_cast<float>(y);
    if (y > crater_y && y < 176)
        for (int s = 0; s < 4; ++s) {
            const float d = std::abs(x - stream_centre(s, fy)) / stream_width(fy);
            heat = std::max(heat, 1 - d);
        }
    // The river along the foot of the mountain, flowing to both sides.
    const float river_centre = 170 + 3 * std::sin(x / 23.0f);
    heat = std::max(heat, 1 - std::abs(fy - river_centre) / 5.5f);
    // The lava lake in the crater.
    const float lake = 1 - std::hypot((x - crater_x) / 16.0f, (fy - crater_y - 2) / 3.0f);
    return std::max(heat, lake);
}

uint8_t lava_colour(float heat, int x, int y)
{
    if (heat > 0.82f)
        return yellow;
    if (heat > 0.55f)
        return orange;
    // The cooler crust in bands that alternate along the flow.
    const float flow = fractal_noise(x / 5.0f, y / 2.5f, 2, 77);
    return flow > 0.5f ? lava_b : lava_a;
}

// The dusk sky: blue overhead, pink and then orange towards the horizon and around the sun
// low on the left, in flat bands whose edges wander like streaks of evening cloud; no
// dither, which on the screen's tall pixels shows as a checker.
uint8_t sky_colour(int x, int y)
{
    const float v = static_cast<float>(y) / 135.0f;
    const float dx = (x - 40) / 90.0f;
    const float dy = (y - 108) / 60.0f;
    const float glow_level = 1.6f * std::exp(-(dx * dx + dy * dy));
    const float streak = 0.7f * (fractal_noise(x / 70.0f, y / 4.0f, 3, 13) - 0.5f);
    const float level = std::min(3.0f, v * 2.6f + glow_level + streak);
    static const uint8_t ramp[4] = {sky_top, sky, sky_low, glow};
    return ramp[std::clamp(static_cast<int>(std::floor(level)), 0, 3)];
}

// The plume of smoke billowing up from the crater and bending away to the right, lit red
// from below; thin smoke lets the sky through.
uint8_t smoke_colour(int x, int y, uint8_t behind)
{
    const float rise = static_cast<float>(crater_y - y);
    if (rise < -1)
        return behind;
    const float centre = crater_x + 0.25f * rise + 0.011f * rise * rise;
    const float spread = 7 + rise * 0.65f;
    const float cone = 1 - std::abs(x - centre) / spread;
    const float billow = fractal_noise(x / 16.0f, y / 12.0f, 4, 5) - 0.5f;
    const float density = 1.3f * cone + 1.4f * billow - rise / 240.0f;
    if (density < 0.4f)
        return behind;
    const float lit = std::exp(-rise / 22.0f) + 0.7f * (fractal_noise(x / 8.0f, y / 7.0f, 3, 9) - 0.5f);
    if (lit > 0.75f)
        return ember;
    return lit > 0.45f ? smoke_lit : smoke;
}

// The cone's rock: ridges and gullies running down from the crater, their sides facing the
// sun on the left lit warm, the rest in shadow; rock near the lava catches its glow.
uint8_t rock_colour(int x, int y)
{
    float near = 0;
    for (int d = 1; d <= 6 && near == 0; ++d)
        if (lava_heat(x - d, y) > 0 || lava_heat(x + d, y) > 0 || lava_heat(x, y - d) > 0)
            near = 1 - d / 7.0f;
    const float texture = fractal_noise(x / 4.0f, y / 4.0f, 3, 23);
    if (near > 0 && near * 1.4f + texture > 1.1f)
        return rock_lit;
    // Across the slope a ridge pattern that stretches along the fall line.
    const float across = (x - crater_x) / (y - crater_y + 10.0f);
    const float ridge = fractal_noise(across * 16.0f, y / 30.0f, 3, 29);
    const float sunlit = (crater_x - x) / 260.0f - (y - 110) / 400.0f;
    return ridge + sunlit + 0.2f * (texture - 0.5f) > 0.66f ? smoke_lit : rock;
}

// The setting sun, half behind the far ridge; round on screen, where a row is 1.2 times as
// tall as a column is wide.
bool is_sun(int x, int y) { return std::hypot(static_cast<float>(x - 40), (y - 108) * 1.2f) < 14; }

// Glowing cinders thrown up from the crater on arcs.
uint8_t cinder_at(int x, int y)
{
    for (int i = 0; i < 90; ++i) {
        const float a = -1.2f + 2.4f * value_noise(i * 3.1f, 0.5f, 61);
        const float speed = 40 + 55 * value_noise(i * 1.7f, 2.5f, 62);
        const float t = 0.2f + 0.8f * value_noise(i * 2.3f, 4.5f, 63);
        const int cx = static_cast<int>(crater_x + std::sin(a) * speed * t);
        const int cy = static_cast<int>(crater_y - std::cos(a) * speed * t * 1.1f + 28 * t * t);
        if (cx == x && cy == y)
            return static_cast<uint8_t>(i % 3 == 0 ? yellow : i % 3 == 1 ? orange : ember);
    }
    return 255;
}

uint8_t scene_colour(int x, int y)
{
    const float far_ridge = 128 + 10 * fractal_noise(x / 40.0f, 1.5f, 4, 31) + 8 * std::sin(x / 50.0f);
    const float foreground = 182 + 10 * fractal_noise(x / 25.0f, 7.5f, 4, 33) - 8 * std::sin(x / 70.0f + 1);
    if (y >= foreground) {
        // The near shore, its rim lit by the river, with a few deep black cracks.
        const float lit = std::exp(-(y - foreground) / 5.0f) + 0.5f * (fractal_noise(x / 5.0f, y / 3.0f, 2, 35) - 0.5f);
        if (fractal_noise(x / 3.0f, y / 1.5f, 2, 37) > 0.8f)
            return black;
        return lit > 0.6f ? rock_lit : rock;
    }
    const float heat = lava_heat(x, y);
    if (y >= slope_top(x) || (heat > 0 && y > crater_y - 2)) {
        if (heat > 0)
            return lava_colour(heat, x, y);
        return rock_colour(x, y);
    }
    const uint8_t cinder = cinder_at(x, y);
    if (cinder != 255)
        return cinder;
    uint8_t behind = sky_colour(x, y);
    if (y >= far_ridge)
        behind = far_hills;
    else if (is_sun(x, y))
        behind = white_hot;
    return smoke_colour(x, y, behind);
}

}  // namespace

pcx_image make_wipe_picture()
{
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 16; ++i)
        set_dac_entry(image, i, entries[i][0], entries[i][1], entries[i][2]);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            image.pixels[static_cast<size_t>(y) * 320 + x] = scene_colour(x, y);
    return image;
}
