// The wipe picture: a volcano erupting at dusk in sixteen colours. Values 6 and 15 are the
// two reds the part pulses, so they lie only on the lava, next to its hot core, which then
// seems to flow and glow. The part shows the picture through fifteen ever darker bands, each
// one DAC unit darker in every component than the one before. So the scene is lit but its
// colours are mid-tones, which fifteen units darken by a good part, and black is kept for a
// few clumps of foreground rock: every other colour keeps darkening through all the bands.
#include "pictures.h"
#include "quantise.h"
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

enum wipe_colour : uint8_t {
    black = 0, sky_top = 1, sky = 2, sky_low = 3, glow = 4, haze = 5, lava_a = 6, orange = 7,
    yellow = 8, rock = 9, rock_lit = 10, smoke = 11, smoke_lit = 12, white_hot = 13, ember = 14, lava_b = 15,
};

// In DAC units. Entry 0 stays black: band 1's colour 0 is the border. The haze serves the
// far hills and the thin edge of the smoke, between the smoke's grey and the sky's blue.
const int entries[16][3] = {
    {0, 0, 0},     {15, 23, 44}, {25, 31, 50}, {41, 31, 38}, {54, 36, 20}, {27, 28, 40}, {50, 0, 0},  {63, 31, 0},
    {63, 55, 15},  {25, 16, 14}, {40, 20, 12}, {33, 31, 35}, {46, 33, 29}, {63, 60, 50}, {40, 8, 2},  {63, 0, 0},
};

constexpr int crater_x = 176;
constexpr int crater_y = 58;
constexpr int crater_half = 13;

// The volcano's surface row at a column: a concave cone, its sunlit left flank long and
// gentle, its right flank steeper with a shoulder, the crater's right lip lower than its left.
float slope_top(int x)
{
    const float d = static_cast<float>(x - crater_x);
    const float rough = 4 * (fractal_noise(x / 7.0f, 3.5f, 3, 41) - 0.5f);
    if (std::abs(d) <= crater_half)
        return crater_y + 2.5f + 1.5f * d / crater_half + rough * 0.3f;
    if (d < 0) {
        const float u = -d - crater_half;
        return crater_y + 1 + 128 * (1 - std::exp(-u / 95.0f)) + rough;
    }
    const float u = d - crater_half;
    const float shoulder = 9 * std::exp(-(u - 62) * (u - 62) / 250.0f);
    return crater_y + 4 + 118 * (1 - std::exp(-u / 52.0f)) - shoulder + rough;
}

// A lava flow: it leaves the crater at `start` columns from its centre, runs down to `end_row`
// and tapers there to a point. Over rows braid_from..braid_to it splits in two channels that
// part by up to `braid` columns and join again; from fork_row on, it parts in two tongues.
struct lava_flow {
    float start, drift, bend, end_row, width;
    float braid_from, braid_to, braid;
    float fork_row, fork;
};

const lava_flow flows[] = {
    {-5, -0.45f, -0.0060f, 172, 3.4f, 92, 135, 7, 999, 0},
    {-1, -0.12f, -0.0010f, 128, 2.4f, 999, 999, 0, 106, 5},
    {4, 0.22f, 0.0035f, 168, 3.0f, 80, 112, 5, 140, 6},
    {8, 0.38f, 0.0020f, 110, 2.0f, 999, 999, 0, 999, 0},
};

float flow_centre(const lava_flow& f, float y)
{
    const float t = y - crater_y;
    return crater_x + f.start + f.drift * t + f.bend * t * t + 2.5f * std::sin(t / 11.0f + f.start);
}

// Heat of one channel at a pixel: 1 on its centre line, 0 at its edge, which narrows down
// the flow to nothing at the end.
float channel_heat(const lava_flow& f, float centre, float x, float y)
{
    const float along = (y - crater_y) / (f.end_row - crater_y);
    if (along < 0 || along > 1)
        return 0;
    const float width = f.width * std::pow(1 - along, 0.55f) + 0.6f * (1 - along);
    const float slant = std::hypot(1.0f, f.drift + 2 * f.bend * (y - crater_y));
    return 1 - std::abs(x - centre) / (slant * width);
}

float flow_heat(const lava_flow& f, float x, float y)
{
    const float centre = flow_centre(f, y);
    float split = 0;
    if (y > f.braid_from && y < f.braid_to)
        split = f.braid * std::sin(3.14159f * (y - f.braid_from) / (f.braid_to - f.braid_from));
    if (y > f.fork_row)
        split = std::max(split, f.fork * smoothstep(f.fork_row, f.fork_row + 20, y));
    if (split < 0.8f)
        return channel_heat(f, centre, x, y);
    // Two channels, each a little narrower than the flow they leave.
    const float a = channel_heat(f, centre - split / 2, x, y);
    const float b = channel_heat(f, centre + split / 2, x, y);
    return std::max(a, b) * 0.95f;
}

// 0 outside the lava, up to 1 in the middle of a flow or of the crater's lake.
float lava_heat(int x, int y)
{
    float heat = 0;
    for (const lava_flow& f : flows)
        heat = std::max(heat, flow_heat(f, static_cast<float>(x), static_cast<float>(y)));
    const float lake = 1 - std::hypot((x - crater_x) / (crater_half + 1.0f), (y - crater_y - 2.5f) / 2.2f);
    return std::max(heat, lake);
}

uint8_t lava_colour(float heat, int x, int y)
{
    if (heat > 0.78f)
        return yellow;
    if (heat > 0.5f)
        return orange;
    if (heat < 0.16f)
        return ember;  // the cooled crust along the edges
    // The crust in patches that alternate along the flow.
    return fractal_noise(x / 4.0f, y / 3.0f, 2, 77) > 0.5f ? lava_b : lava_a;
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

// The plume: billows rising from the crater and bending away to the right on the wind, lit
// red from the crater below, grey in its body and thinning at its edge into the sky.
uint8_t smoke_colour(int x, int y, uint8_t behind)
{
    const float rise = static_cast<float>(crater_y - y);
    if (rise < -1)
        return behind;
    const float centre = crater_x + 0.3f * rise + 0.012f * rise * rise;
    const float spread = 9 + rise * 0.75f;
    const float across = (x - centre) / spread;
    const float billow = fractal_noise(x / 17.0f, y / 13.0f, 4, 5) - 0.5f;
    const float density = 1.2f * (1 - across * across) + 1.3f * billow - rise / 170.0f;
    if (density < 0.2f)
        return behind;
    if (density < 0.45f)
        return haze;
    // Lit from the crater below: the glow reaches up the plume's billows unevenly, red at
    // its foot; thinner wisps inside the body let the haze through.
    const float wisp = fractal_noise(x / 6.0f, y / 5.0f, 3, 7);
    if (density < 0.62f && wisp < 0.38f)
        return haze;
    const float lit = std::exp(-rise / 24.0f) + 0.9f * (fractal_noise(x / 9.0f, y / 7.0f, 3, 9) - 0.5f);
    if (rise < 4 && density > 0.7f)
        return ember;
    return lit > 0.5f ? smoke_lit : smoke;
}

// How close the nearest lava is, 1 beside it down to 0 six pixels away or more.
float lava_nearness(int x, int y)
{
    for (int d = 1; d <= 6; ++d)
        if (lava_heat(x - d, y) > 0 || lava_heat(x + d, y) > 0 || lava_heat(x, y - d) > 0)
            return 1 - d / 7.0f;
    return 0;
}

// The cone's rock: ridges and gullies fanning down from the crater, their sides facing the
// sun on the left lit warm, the right flank mostly in shadow; rock near the lava catches
// its glow.
uint8_t rock_colour(int x, int y)
{
    const float texture = fractal_noise(x / 4.0f, y / 4.0f, 3, 23);
    const float near = lava_nearness(x, y);
    if (near > 0 && near * 1.4f + texture > 1.15f)
        return rock_lit;
    const float across = (x - crater_x) / (y - crater_y + 12.0f);
    const float ridge = fractal_noise(across * 14.0f, y / 28.0f, 3, 29);
    const float sunlit = (crater_x - x) / 420.0f - (y - 110) / 500.0f;
    return ridge + sunlit + 0.25f * (texture - 0.5f) > 0.64f ? smoke_lit : rock;
}

// The setting sun, half behind the far ridge; round on screen, where a row is 1.2 times as
// tall as a column is wide.
bool is_sun(int x, int y) { return std::hypot(static_cast<float>(x - 40), (y - 108) * 1.2f) < 14; }

// Glowing cinders thrown up from the crater on arcs, each a short streak along its path.
uint8_t cinder_at(int x, int y)
{
    for (int i = 0; i < 36; ++i) {
        const float a = -1.0f + 2.0f * value_noise(i * 3.1f, 0.5f, 61);
        const float speed = 30 + 40 * value_noise(i * 1.7f, 2.5f, 62);
        const float t = 0.25f + 0.7f * value_noise(i * 2.3f, 4.5f, 63);
        const int cx = static_cast<int>(crater_x + std::sin(a) * speed * t);
        const int cy = static_cast<int>(crater_y - 4 - std::cos(a) * speed * t * 1.1f + 24 * t * t);
        if (cx == x && (cy == y || cy + 1 == y))
            return static_cast<uint8_t>(i % 2 == 0 ? yellow : orange);
    }
    return 255;
}

// The near shore in front of the lava's plain: rock lit along its rim, with clumps of
// boulders in black silhouette.
uint8_t shore_colour(int x, int y, float top)
{
    const float boulder = fractal_noise(x / 9.0f, y / 6.0f, 3, 37) + (y - top) / 60.0f;
    if (boulder > 0.84f)
        return black;
    const float lit = std::exp(-(y - top) / 5.0f) + 0.5f * (fractal_noise(x / 5.0f, y / 3.0f, 2, 35) - 0.5f);
    return lit > 0.6f ? rock_lit : rock;
}

uint8_t scene_colour(int x, int y)
{
    const float far_ridge = 128 + 10 * fractal_noise(x / 40.0f, 1.5f, 4, 31) + 8 * std::sin(x / 50.0f);
    const float shore = 184 + 8 * fractal_noise(x / 25.0f, 7.5f, 4, 33) - 6 * std::sin(x / 70.0f + 1);
    if (y >= shore)
        return shore_colour(x, y, shore);
    const float heat = lava_heat(x, y);
    if (y >= slope_top(x))
        return heat > 0 ? lava_colour(heat, x, y) : rock_colour(x, y);
    const uint8_t cinder = cinder_at(x, y);
    if (cinder != 255)
        return cinder;
    uint8_t behind = sky_colour(x, y);
    if (y >= far_ridge)
        behind = haze;
    else if (is_sun(x, y))
        behind = white_hot;
    return smoke_colour(x, y, behind);
}

uint8_t& pixel(pcx_image& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * 320 + x]; }

// A pixel unlike all four of its neighbours reads as a speck of noise: it takes the value
// most of its eight neighbours have. Repeated until none is left.
void remove_specks(pcx_image& image)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 319; ++x) {
                const uint8_t v = pixel(image, x, y);
                if (v == pixel(image, x - 1, y) || v == pixel(image, x + 1, y) || v == pixel(image, x, y - 1) ||
                    v == pixel(image, x, y + 1))
                    continue;
                int count[16] = {};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        count[pixel(image, x + dx, y + dy)] += dx != 0 || dy != 0;
                pixel(image, x, y) = static_cast<uint8_t>(std::max_element(count, count + 16) - count);
                changed = true;
            }
    }
}

// The pulsed reds only beside the hot core: crust out of reach of it is the cooled ember.
void cool_stray_crust(pcx_image& image)
{
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (pixel(image, x, y) != lava_a && pixel(image, x, y) != lava_b)
                continue;
            bool near_core = false;
            for (int dy = -2; dy <= 2 && !near_core; ++dy)
                for (int dx = -2; dx <= 2 && !near_core; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near_core = nx >= 0 && ny >= 0 && nx < 320 && ny < 200 &&
                                (pixel(image, nx, ny) == orange || pixel(image, nx, ny) == yellow);
                }
            if (!near_core)
                pixel(image, x, y) = ember;
        }
}

}  // namespace

pcx_image make_wipe_picture()
{
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 16; ++i)
        set_dac_entry(image, i, entries[i][0], entries[i][1], entries[i][2]);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            pixel(image, x, y) = scene_colour(x, y);
    remove_specks(image);
    cool_stray_crust(image);
    remove_specks(image);
    return image;
}
