// The photographic pictures: four greyscale portraits on one grey palette, and two colour
// photographs reduced to 256 colours. Their sources are cropped at 4:3, the screen's shape,
// and resampled to 320x200, so that on screen, where a row is 1.2 times as tall as a column
// is wide, they keep their proportions.
#include "photo.h"
#include "pictures.h"
#include "quantise.h"

#include <algorithm>
#include <cmath>

namespace {

// Four faces, three painted and one carved in granite, cropped at 4:3 so that each face is
// about a third of the width with its eyes on the same spot, which makes the brightness
// morph between them read as one face turning into the next.
const char* const portraits[4] = {
    "portrait_mona_lisa.png",
    "portrait_woman_with_fan.png",
    "portrait_washington.png",
    "portrait_spring.png",
};

// The value below which the given fraction of the pixels lie.
float percentile(const grey_image& image, float fraction)
{
    std::vector<float> values = image.v;
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + k, values.end());
    return values[k];
}

float luma(colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

colour scale(colour c, float r, float g, float b) { return {c.r * r, c.g * g, c.b * b}; }

// The memorial photographed with its lamps on against a blue sky, its exposures merged into a
// bright, even picture: graded to dusk. The mid-tones sink, the sky deepens to a dark blue
// that warms towards the horizon, the shadows turn cool, and the lamplit stone takes the
// amber of the show's sunsets.
colour grade_dusk(colour c, int y)
{
    const float sky = smoothstep(0.12f, 0.3f, c.b - std::max(c.r, c.g));
    // The floodlights' cyan cast on the stone becomes a blue-grey.
    const float cyan = clamp01(3 * (std::min(c.g, c.b) - c.r));
    c.g = mix(c.g, std::min(c.g, 0.5f * (c.r + c.b)), cyan);
    c = {std::pow(clamp01(c.r), 1.7f), std::pow(clamp01(c.g), 1.7f), std::pow(clamp01(c.b), 1.7f)};
    const float lit = smoothstep(0.25f, 0.8f, luma(c));
    c = mix(scale(c, 0.7f, 0.72f, 0.95f), scale(c, 1.2f, 0.95f, 0.62f), lit);
    const float low = static_cast<float>(y) / 200;
    const colour dusk = mix(colour{0.05f, 0.06f, 0.2f}, colour{0.3f, 0.14f, 0.22f}, low * low);
    return mix(c, dusk, sky);
}

// The red panda against leaves: the greens turn to the olive and amber of autumn, and the
// whole is warmed a little, so the photograph sits in the show's warm palette.
colour grade_warm(colour c, int)
{
    const float green = clamp01(6 * (c.g - std::max(c.r, c.b)));
    c = {mix(c.r, c.g, green), mix(c.g, c.g * 0.8f, green), mix(c.b, c.b * 0.5f, green)};
    return {clamp01(c.r * 1.06f), c.g * 0.98f, c.b * 0.86f};
}

// Entries 1..255 chosen for the graded photograph, entry 0 kept as given; then every pixel
// dithered.
pcx_image reduce_photograph(const char* file, colour entry0, colour (*grade)(colour, int))
{
    rgb_image photo = resample_rgb(read_png_rgb(source_path(file)), 320, 200);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            colour& c = photo.v[static_cast<size_t>(y) * photo.width + x];
            c = grade(c, y);
        }
    pcx_image image = make_blank_picture();
    set_entry(image, 0, entry0);
    const std::vector<colour> colours = choose_colours(photo, 255);
    for (size_t i = 0; i < colours.size(); ++i)
        set_entry(image, static_cast<int>(i) + 1, colours[i]);
    dither_to_palette(photo, image, 0, 255);
    return image;
}

}  // namespace

// Part of the way from the stretched values to their histogram equalised: the four faces,
// light and dark, come to spread their tones alike, so that no stage of the morph is a jump
// in overall brightness. The carved face goes a shorter way: equalising its smooth granite
// would turn the source's faint compression blocks into visible steps.
const float equalised_share[4] = {0.5f, 0.5f, 0.2f, 0.5f};

void balance_tones(grey_image& photo, float share)
{
    std::vector<float> sorted = photo.v;
    std::sort(sorted.begin(), sorted.end());
    for (float& v : photo.v) {
        const auto rank = std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin();
        const float equalised = static_cast<float>(rank) / static_cast<float>(sorted.size() - 1);
        v = mix(v, equalised, share);
    }
}

// The sky of a photograph: the pixels joined to the top row through pixels within
// `tolerance` of the sky's level there, as a mask softened at its edge.
grey_image sky_mask(const grey_image& photo, float tolerance)
{
    std::vector<float> top(photo.v.begin(), photo.v.begin() + photo.width);
    std::nth_element(top.begin(), top.begin() + photo.width / 2, top.end());
    const float level = top[photo.width / 2];
    grey_image mask = make_grey(photo.width, photo.height);
    std::vector<int> pending;
    for (int x = 0; x < photo.width; ++x)
        pending.push_back(x);
    while (!pending.empty()) {
        const int i = pending.back();
        pending.pop_back();
        if (mask.v[i] != 0 || std::abs(photo.v[i] - level) > tolerance)
            continue;
        mask.v[i] = 1;
        const int x = i % photo.width, y = i / photo.width;
        if (x > 0) pending.push_back(i - 1);
        if (x + 1 < photo.width) pending.push_back(i + 1);
        if (y > 0) pending.push_back(i - photo.width);
        if (y + 1 < photo.height) pending.push_back(i + photo.width);
    }
    return blur_grey(mask, 1.5f);
}

// The carved face stands in sunlit granite under a flat sky, beside the next president's
// head. The paintings set their faces on dark grounds, so it is given one: the sky becomes
// an even dark grey, and the rock outside an oval round the head and its collar falls to a
// dim ground, darkest to the right, where the neighbouring face would otherwise show, and
// towards the corners.
void darken_ground(grey_image& photo)
{
    const grey_image sky = sky_mask(photo, 0.06f);
    constexpr float cx = 184, cy = 98, left = 84, right = 60, up = 96, down = 120;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const float dx = (x - cx) / (x < cx ? left : right);
            const float dy = (y - cy) / (y < cy ? up : down);
            const float head = 1 - smoothstep(0.6f, 1.15f, std::hypot(dx, dy));
            const float corner = 1 - 0.7f * smoothstep(0.6f, 1.35f, std::hypot((x - 160) / 160.0f, (y - 100) / 100.0f));
            const float side = mix(0.5f, 0.1f, smoothstep(cx - 20, cx + 70, static_cast<float>(x)));
            const float ground = mix(side, 1, head) * corner;
            // The flat sky becomes an even dusk, which also does away with its blocks.
            const size_t i = static_cast<size_t>(y) * photo.width + x;
            photo.v[i] = mix(photo.v[i] * ground, 0.22f * corner, sky.v[i]);
        }
}

// Entry i is grey i; the painting fills 0..255 after a stretch between its 0.3% and 99.7%
// points.
pcx_image make_portrait(int number)
{
    grey_image photo = resample_grey(read_png_grey(source_path(portraits[number - 1])), 320, 200);
    const float low = percentile(photo, 0.003f);
    const float high = percentile(photo, 0.997f);
    for (float& v : photo.v)
        v = clamp01((v - low) / (high - low));
    if (number == 3)
        darken_ground(photo);
    balance_tones(photo, equalised_share[number - 1]);
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 256; ++i)
        image.palette[3 * i] = image.palette[3 * i + 1] = image.palette[3 * i + 2] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < photo.v.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(std::lround(photo.v[i] * 255));
    return image;
}

// The Lincoln Memorial at dusk; entry 0, the colour the screen dissolves to, is a dark
// grey (8, 8, 8 in DAC units).
pcx_image make_dissolve_picture()
{
    const float grey = (8 << 2) / 255.0f;
    return reduce_photograph("lincoln_memorial.png", {grey, grey, grey}, grade_dusk);
}

// A red panda on a branch; entry 0 is black, the unrevealed part of the screen.
pcx_image make_reveal_picture() { return reduce_photograph("red_panda.png", {0, 0, 0}, grade_warm); }
