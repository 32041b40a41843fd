// The typeset pictures: the caption, the smear caption, the flash poster and the end caption.
#include "pictures.h"
#include "quantise.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

text_mask line_of(const char* text, const char* font, int size, float tracking = 0)
{
    text_style style;
    style.font = font;
    style.pixel_height = size;
    style.tracking = tracking;
    style.vertical_scale = screen_vertical_scale;
    return render_text_smooth(text, style, 4);
}

// A horizontal hairline from x0 to x1 on row y whose ends fade out.
void draw_rule(grey_image& ink, int x0, int x1, int y, float strength)
{
    for (int x = x0; x <= x1; ++x) {
        const float t = static_cast<float>(x - x0) / (x1 - x0);
        const float fade = smoothstep(0, 0.3f, t) * smoothstep(0, 0.3f, 1 - t);
        ink.v[static_cast<size_t>(y) * ink.width + x] = std::max(ink.v[static_cast<size_t>(y) * ink.width + x], fade * strength);
    }
}

// Ink (coverage times shade, 0..1) to the values first..first + count - 1, 0 where there is none.
void ink_to_ramp(const grey_image& ink, pcx_image& image, int first, int count)
{
    for (size_t i = 0; i < ink.v.size(); ++i) {
        const int level = std::min(count, static_cast<int>(std::lround(clamp01(ink.v[i]) * count)));
        image.pixels[i] = static_cast<uint8_t>(level == 0 ? 0 : first + level - 1);
    }
}

// Darkens ink towards the bottom of each line's band, as if lit from above.
void shade_rows(grey_image& ink, int top, int bottom, float low)
{
    for (int y = top; y <= bottom; ++y) {
        const float shade = mix(1.0f, low, static_cast<float>(y - top) / (bottom - top));
        for (int x = 0; x < ink.width; ++x)
            ink.v[static_cast<size_t>(y) * ink.width + x] *= shade;
    }
}

}  // namespace

// Light grey lettering in the ramp 16..31 on black.
pcx_image make_caption_picture()
{
    pcx_image image = make_blank_picture();
    for (int k = 0; k < 16; ++k) {
        const int grey = (k + 1) * 57 / 16;
        set_dac_entry(image, 16 + k, grey, grey, grey);
    }
    grey_image ink = make_grey(320, 200);
    place_centred(ink, line_of("QUOBIND", fonts::serif_bold, 44, 5), 160, 80);
    shade_rows(ink, 53, 80, 0.78f);
    draw_rule(ink, 70, 250, 94, 0.7f);
    place_centred(ink, line_of("proudly presents", fonts::free_serif_italic, 24), 160, 124);
    place_centred(ink, line_of("its first PC demo", fonts::free_serif, 17, 1), 160, 150);
    ink_to_ramp(ink, image, 16, 16);
    return image;
}

// Two lines of lettering in value 47 on 0; entries 0..47 run black, red (15), yellow (31),
// white (47). The part smears the lettering before it is ever shown, so hard edges serve.
pcx_image make_smear_caption()
{
    pcx_image image = make_blank_picture();
    for (int i = 0; i <= 47; ++i) {
        if (i <= 15)
            set_dac_entry(image, i, (63 * i + 7) / 15, 0, 0);
        else if (i <= 31)
            set_dac_entry(image, i, 63, (63 * (i - 15) + 8) / 16, 0);
        else
            set_dac_entry(image, i, 63, 63, (63 * (i - 31) + 8) / 16);
    }
    grey_image ink = make_grey(320, 200);
    place_centred(ink, line_of("FEEL THE", fonts::sans_bold, 46, 2), 160, 118);
    place_centred(ink, line_of("HEAT", fonts::sans_bold, 84, 4), 160, 188);
    for (size_t i = 0; i < ink.v.size(); ++i)
        image.pixels[i] = ink.v[i] >= 0.5f ? 47 : 0;
    return image;
}

// Black lettering (0) on white (255) in a frame; entries 0 and 1 black, 255 white.
pcx_image make_flash_poster()
{
    pcx_image image = make_blank_picture();
    set_dac_entry(image, 255, 63, 63, 63);
    grey_image ink = make_grey(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const int edge = std::min({x - 8, 311 - x, y - 8, 191 - y});
            if (edge >= 0 && (edge < 4 || (edge >= 7 && edge < 8)))
                ink.v[static_cast<size_t>(y) * 320 + x] = 1;
        }
    place_centred(ink, line_of("GREETINGS", fonts::free_sans_bold, 42, 1), 160, 62);
    place_centred(ink, line_of("TO EVERYONE AT THE", fonts::free_sans_bold, 15, 3), 160, 88);
    place_centred(ink, line_of("TOLVADE", fonts::free_sans_bold, 54, 2), 160, 144);
    place_centred(ink, line_of("DEMO COMPO", fonts::free_sans_bold, 15, 5), 160, 168);
    for (size_t i = 0; i < ink.v.size(); ++i)
        image.pixels[i] = ink.v[i] >= 0.5f ? 0 : 255;
    return image;
}

// White lettering on black; entry i is grey i, so the blur's averages show as darker greys.
pcx_image make_end_caption()
{
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 256; ++i)
        image.palette[3 * i] = image.palette[3 * i + 1] = image.palette[3 * i + 2] = static_cast<uint8_t>(i);
    grey_image ink = make_grey(320, 200);
    place_centred(ink, line_of("THE END", fonts::serif_bold, 52, 3), 160, 92);
    shade_rows(ink, 61, 92, 0.7f);
    draw_rule(ink, 80, 240, 108, 0.6f);
    place_centred(ink, line_of("thanks for watching", fonts::free_serif_italic, 22), 160, 138);
    for (size_t i = 0; i < ink.v.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(std::lround(clamp01(ink.v[i]) * 255));
    return image;
}
