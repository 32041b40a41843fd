// The credits font: 26 capitals in 8x16 cells, chrome-shaded through the grey ramp 16..31
// with a dark drop shadow, on the scroller's background colour (entry 0).
#include "pictures.h"
#include "quantise.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int baseline = 13;  // capitals stand on rows 2..12

// Brightness of the letter face on each row of the cell: bright above a dark horizon band
// across the middle, light again towards the foot, as polished metal shows.
float row_shade(int y)
{
    static const float shade[cell_height] = {1.0f, 1.0f, 1.0f, 0.97f, 0.93f, 0.88f, 0.82f, 0.55f,
                                             0.62f, 0.68f, 0.74f, 0.80f, 0.86f, 0.9f, 0.9f, 0.9f};
    return shade[y];
}

grey_image glyph_mask(char letter)
{
    text_style style;
    style.font = fonts::mono_bold;
    style.pixel_height = 16;
    style.pixel_width = 12;
    const text_mask drawn = render_text(std::string(1, letter), style);
    grey_image cell = make_grey(cell_width, cell_height);
    // Centred in the seven columns left of the shadow's.
    const int left = (cell_width - 1 - drawn.mask.width) / 2;
    stamp_max(cell, drawn.mask, std::max(0, left), baseline - drawn.baseline);
    return cell;
}

void draw_glyph(pcx_image& image, int k)
{
    const grey_image face = glyph_mask(static_cast<char>('A' + k));
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            const float cover = face.v[static_cast<size_t>(y) * cell_width + x];
            const float shadow = grey_at(face, x - 1, y - 1) * (x > 0 && y > 0);
            int value = 0;
            if (cover >= 0.25f)
                value = 16 + std::clamp(static_cast<int>(std::lround(15 * cover * row_shade(y))), 1, 15);
            else if (shadow >= 0.4f)
                value = 16;
            image.pixels[static_cast<size_t>(y) * 320 + 8 * k + x] = static_cast<uint8_t>(value);
        }
}

}  // namespace

pcx_image make_font_sheet()
{
    pcx_image image = make_blank_picture();
    set_dac_entry(image, 0, 0, 18, 18);
    for (int k = 0; k < 16; ++k) {
        const int grey = 3 + k * 60 / 15;
        set_dac_entry(image, 16 + k, grey, grey, grey);
    }
    for (int k = 0; k < 26; ++k)
        draw_glyph(image, k);
    return image;
}
