// The logo picture: the group's name as bevelled metal in the six greys 2..7 on black, and
// the light spot (a disc of value 8) in the top-left corner, which the part adds onto it.
#include "pictures.h"
#include "quantise.h"
#include "relief.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

// The name fills columns 32..287 of rows 80..147; above it, from column 84 on, a swoosh of
// metal widens to the right. Nothing of the logo enters the top-left 80x80 area.
constexpr int logo_left = 32;
constexpr int logo_top = 60;
constexpr int logo_width = 256;
constexpr int logo_height = 88;
constexpr int name_top = 80 - logo_top;
constexpr int factor = 4;

grey_image logo_mask()
{
    text_style style;
    style.font = fonts::sans_bold;
    style.pixel_height = 80;
    style.tracking = 3;
    style.embolden = 1.6f;
    const grey_image name = render_text_fitted("QUOBIND", style, factor, logo_width, logo_height - name_top);
    grey_image band = make_grey(logo_width * factor, logo_height * factor);
    stamp_max(band, name, 0, name_top * factor);
    // The swoosh: its top edge on row 60, 3 pixels thick at column 84 and 12 at column 287.
    for (int y = 0; y < 13 * factor; ++y)
        for (int x = (84 - logo_left) * factor; x < band.width; ++x) {
            const float t = static_cast<float>(x - (84 - logo_left) * factor) / (band.width - (84 - logo_left) * factor);
            const float thickness = (3 + 9 * std::sqrt(t)) * factor;
            if (y < thickness)
                band.v[static_cast<size_t>(y) * band.width + x] = 1;
        }
    return band;
}

// Brightness 0..1 of the metal at a pixel of the reduced band: bright bevels towards the
// upper left, dark ones towards the lower right, and dim faces that the spot lights up.
float metal_shade(const grey_image& height, int x, int y)
{
    const normal n = normal_at(height, x, y, 7);
    const float diffuse = diffuse_light(n, -1, -1.2f, 0.8f);
    const float shine = highlight_light(n, -1, -1.2f, 0.8f, 10);
    const float v = clamp01(static_cast<float>(y - name_top) / (logo_height - name_top));
    const float sheen = 0.12f * (1 - v);
    return clamp01(0.6f * diffuse * diffuse * diffuse + 0.9f * shine + sheen + 0.04f);
}

// Error diffusion of brightness units (value v >= 2 shows v - 1 units, 0 shows none) inside
// the lettering only, so its shades grain finely and its edges stay smooth.
void dither_units(const grey_image& units, const grey_image& mask, pcx_image& image)
{
    grey_image work = units;
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            const size_t at = static_cast<size_t>(y) * logo_width + x;
            if (mask.v[at] <= 0)
                continue;
            const float wanted = work.v[at];
            int value = std::clamp(static_cast<int>(std::lround(wanted)) + 1, 2, 7);
            if (wanted < 0.5f)
                value = 0;
            const float error = wanted - (value ? value - 1 : 0);
            const int dx[4] = {1, -1, 0, 1};
            const int dy[4] = {0, 1, 1, 1};
            const float weight[4] = {7 / 16.0f, 3 / 16.0f, 5 / 16.0f, 1 / 16.0f};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k];
                const int ny = y + dy[k];
                if (nx >= 0 && nx < logo_width && ny < logo_height && mask.v[static_cast<size_t>(ny) * logo_width + nx] > 0)
                    work.v[static_cast<size_t>(ny) * logo_width + nx] += error * weight[k];
            }
            image.pixels[static_cast<size_t>(logo_top + y) * 320 + logo_left + x] = static_cast<uint8_t>(value);
        }
}

void draw_spot(pcx_image& image)
{
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const int dx = x - 56;
            const int dy = y - 24;
            if (dx * dx + dy * dy <= 23 * 23 + 23)  // 47 pixels across: 33..79, 1..47
                image.pixels[static_cast<size_t>(y) * 320 + x] = 8;
        }
}

}  // namespace

pcx_image make_logo_picture()
{
    pcx_image image = make_blank_picture();
    static const int greys[16] = {0, 0, 8, 16, 24, 32, 40, 48, 0, 8, 16, 24, 32, 40, 48, 56};
    for (int i = 0; i < 16; ++i)
        set_dac_entry(image, i, greys[i], greys[i], greys[i]);

    const grey_image mask = shrink_grey(logo_mask(), factor);
    const grey_image height = bevel_height(mask, 6);
    grey_image units = make_grey(logo_width, logo_height);
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            const size_t at = static_cast<size_t>(y) * logo_width + x;
            // Levels 1..6 above black are the values 2..7; partly covered edge pixels are darker.
            units.v[at] = mask.v[at] * (1 + 5 * metal_shade(height, x, y));
        }
    dither_units(units, mask, image);
    draw_spot(image);
    return image;
}
