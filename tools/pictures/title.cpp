// The 640x480 title picture: the group's name as chrome block letters standing over a sky
// with clouds, and a line of small print along the bottom.
#include "pictures.h"
#include "quantise.h"
#include "relief.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int logo_x = 40;
constexpr int logo_y = 118;
constexpr int logo_w = 560;
constexpr int logo_h = 136;
constexpr int depth = 16;  // the block letters' extrusion, in pixels down and to the right

size_t at(int x, int y) { return static_cast<size_t>(y) * width + x; }

colour sky_colour(int x, int y)
{
    const float v = static_cast<float>(y) / height;
    const colour top = {0.09f, 0.20f, 0.48f};
    const colour middle = {0.30f, 0.52f, 0.84f};
    const colour low = {0.72f, 0.84f, 0.96f};
    colour c = v < 0.55f ? mix(top, middle, v / 0.55f) : mix(middle, low, (v - 0.55f) / 0.45f);
    // A warm glow where the sun stands, off the picture to the upper left.
    const float dx = x + 60.0f;
    const float dy = y + 40.0f;
    const float glow = 0.35f * std::exp(-std::sqrt(dx * dx + dy * dy) / 260.0f);
    return {c.r + glow, c.g + glow * 0.9f, c.b + glow * 0.7f};
}

float cloud_density(float x, float y)
{
    return fractal_noise(x / 190.0f, y / 62.0f, 6, 11);
}

// Sky and clouds. Clouds thicken towards the bottom; their sides facing the sun are lit and
// their thick parts grey.
void draw_sky(rgb_image& image)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float v = static_cast<float>(y) / height;
            const float n = cloud_density(static_cast<float>(x), static_cast<float>(y));
            const float cover = smoothstep(0.50f, 0.66f, n + 0.16f * v - 0.04f);
            const float towards_sun = cloud_density(x - 7.0f, y - 5.0f);
            const float lit = clamp01(0.62f + 7.0f * (n - towards_sun) - 0.9f * (n - 0.55f));
            const colour shadow = {0.50f, 0.56f, 0.70f};
            const colour bright = {1.0f, 0.99f, 0.95f};
            image.v[at(x, y)] = mix(sky_colour(x, y), mix(shadow, bright, lit), cover);
        }
}

// The name's coverage over the whole picture.
grey_image logo_mask()
{
    text_style style;
    style.font = fonts::sans_bold;
    style.pixel_height = 120;
    style.tracking = 6;
    style.embolden = 2;
    const grey_image big = render_text_fitted("QUOBIND", style, 4, logo_w, logo_h);
    const grey_image small = shrink_grey(big, 4);
    grey_image mask = make_grey(width, height);
    stamp_max(mask, small, logo_x, logo_y);
    return mask;
}

void darken(rgb_image& image, const grey_image& amount)
{
    for (size_t i = 0; i < image.v.size(); ++i) {
        const float keep = 1 - amount.v[i];
        image.v[i] = {image.v[i].r * keep, image.v[i].g * keep, image.v[i].b * keep};
    }
}

void draw_shadow(rgb_image& image, const grey_image& mask)
{
    grey_image shadow = make_grey(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shadow.v[at(x, y)] = 0.5f * grey_at(mask, x - 22, y - 26);
    darken(image, blur_grey(shadow, 7));
}

// The letters' sides, back to front: dark blue steel growing lighter towards the face.
void draw_extrusion(rgb_image& image, const grey_image& mask)
{
    for (int k = depth; k >= 1; --k) {
        const float t = static_cast<float>(k) / depth;
        const colour side = mix({0.36f, 0.38f, 0.58f}, {0.07f, 0.07f, 0.18f}, t);
        const int dx = static_cast<int>(std::lround(k * 0.55f));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float cover = grey_at(mask, x - dx, y - k);
                if (cover > 0)
                    image.v[at(x, y)] = mix(image.v[at(x, y)], side, cover);
            }
    }
}

// Polished chrome: the sky above a horizon, dark ground below it, lit by the sun.
colour chrome(const normal& n, int y)
{
    const float t = clamp01(static_cast<float>(y - logo_y) / logo_h + 0.55f * n.y);
    colour c;
    if (t < 0.5f)
        c = mix({0.20f, 0.38f, 0.85f}, {0.92f, 0.96f, 1.0f}, smoothstep(0, 0.5f, t));
    else
        c = mix({0.22f, 0.12f, 0.10f}, {0.98f, 0.66f, 0.32f}, smoothstep(0.5f, 1.05f, t));
    const float diffuse = diffuse_light(n, -1, -1.2f, 1.1f);
    const float shine = highlight_light(n, -1, -1.2f, 1.1f, 40);
    const float light = 0.55f + 0.5f * diffuse;
    return {c.r * light + shine, c.g * light + shine, c.b * light + shine * 0.95f};
}

void draw_face(rgb_image& image, const grey_image& mask)
{
    const grey_image relief = bevel_height(mask, 9);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float cover = mask.v[at(x, y)];
            if (cover <= 0)
                continue;
            // A thin dark rim keeps the face crisp against the sky.
            const colour face = mix({0.05f, 0.05f, 0.12f}, chrome(normal_at(relief, x, y, 9), y), smoothstep(0.2f, 0.9f, cover));
            image.v[at(x, y)] = mix(image.v[at(x, y)], face, std::min(1.0f, cover * 1.6f));
        }
}

void draw_small_print(rgb_image& image)
{
    for (int y = 420; y < height; ++y) {
        const float shade = 0.55f * smoothstep(420, 452, static_cast<float>(y));
        for (int x = 0; x < width; ++x)
            image.v[at(x, y)] = mix(image.v[at(x, y)], {0.02f, 0.04f, 0.14f}, shade);
    }
    text_style style;
    style.font = fonts::sans;
    style.pixel_height = 13;
    style.tracking = 1;
    const text_mask line = render_text("a QUOBIND production  \xB7  our first PC demo  \xB7  for the TOLVADE demo compo", style);
    grey_image ink = make_grey(width, height);
    place_centred(ink, line, width / 2, 467);
    grey_image shadow = make_grey(width, height);
    for (int y = 1; y < height; ++y)
        for (int x = 1; x < width; ++x)
            shadow.v[at(x, y)] = 0.8f * ink.v[at(x - 1, y - 1)];
    darken(image, shadow);
    for (size_t i = 0; i < ink.v.size(); ++i)
        image.v[i] = mix(image.v[i], {0.92f, 0.94f, 1.0f}, ink.v[i]);
}

}  // namespace

pcx_image make_title_picture()
{
    rgb_image scene = make_rgb(width, height);
    draw_sky(scene);
    const grey_image mask = logo_mask();
    draw_shadow(scene, mask);
    draw_extrusion(scene, mask);
    draw_face(scene, mask);
    draw_small_print(scene);

    pcx_image image = make_blank_picture(width, height);
    const std::vector<colour> colours = choose_colours(scene, 256);
    for (int i = 0; i < 256; ++i)
        set_entry(image, i, i < static_cast<int>(colours.size()) ? colours[i] : colour{});
    dither_to_palette(scene, image, 0, 255);
    return image;
}
