// The credits font: 26 capitals in 8x16 cells, chrome-shaded through the grey ramp 16..31
// with a dark shadow one row below, on the scroller's background colour (entry 0). The
// scroller sets the cells side by side, so each glyph, shadow included, leaves the cell's
// last column empty: neighbouring letters never touch. The capitals keep their designed
// proportions on screen, where a row is 1.2 times as tall as a column is wide.
#include "pictures.h"
#include "quantise.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int glyph_width = cell_width - 1;  // the last column stays empty
constexpr int cap_top = 4;
constexpr int baseline = 12;                  // capitals stand on rows 4..11, centred in the cell

// Brightness of the letter face at a row of the capitals: bright above a dark horizon band
// across the middle, light again towards the foot, as polished metal shows.
float row_shade(int y)
{
    static const float shade[baseline - cap_top] = {1.0f, 1.0f, 0.93f, 0.7f, 0.76f, 0.82f, 0.88f, 0.94f};
    return shade[std::clamp(y - cap_top, 0, baseline - cap_top - 1)];
}

constexpr float ink_threshold = 0.4f;  // coverage from which a pixel is ink

// The first and last columns of a mask that hold ink.
void ink_columns(const grey_image& mask, int& first, int& last)
{
    first = mask.width;
    last = -1;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.v[static_cast<size_t>(y) * mask.width + x] >= ink_threshold) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
}

grey_image glyph_mask(char letter)
{
    text_style style;
    style.font = fonts::mono_bold;
    style.pixel_height = 13;
    style.vertical_scale = screen_vertical_scale;
    text_mask drawn = render_text(std::string(1, letter), style);
    int first = 0, last = 0;
    ink_columns(drawn.mask, first, last);
    if (last - first + 1 > glyph_width) {
        // Narrowed to the glyph columns, as monospaced faces narrow their M and W.
        style.pixel_width = style.pixel_height * glyph_width / (last - first + 1);
        drawn = render_text(std::string(1, letter), style);
        ink_columns(drawn.mask, first, last);
    }
    grey_image cell = make_grey(cell_width, cell_height);
    const int left = (glyph_width - (last - first + 1)) / 2 - first;
    stamp_max(cell, drawn.mask, left, baseline - drawn.baseline);
    return cell;
}

// The face's I is a stem between short bars, drawn with the strokes of its neighbours: a
// stem two columns wide between bars one row thick across the six columns most capitals use.
grey_image serif_i()
{
    grey_image cell = make_grey(cell_width, cell_height);
    for (int y = cap_top; y < baseline; ++y)
        for (int x = 0; x < glyph_width; ++x) {
            const bool bar = y == cap_top || y == baseline - 1;
            const bool stem = x >= 2 && x <= 3;
            if (bar ? x <= 5 : stem)
                cell.v[static_cast<size_t>(y) * cell_width + x] = 1;
        }
    return cell;
}

void draw_glyph(pcx_image& image, int k)
{
    const char letter = static_cast<char>('A' + k);
    const grey_image face = letter == 'I' ? serif_i() : glyph_mask(letter);
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            const float cover = face.v[static_cast<size_t>(y) * cell_width + x];
            const float shadow = grey_at(face, x, y - 1) * (y > 0);
            int value = 0;
            // Whole pixels, as a bitmap font has them: partly covered ones are ink or not.
            if (cover >= ink_threshold)
                value = 16 + std::clamp(static_cast<int>(std::lround(15 * row_shade(y))), 1, 15);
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
