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

// Entries 1..255 chosen for the photograph, entry 0 kept as given; then every pixel dithered.
pcx_image reduce_photograph(const char* file, colour entry0)
{
    const rgb_image photo = resample_rgb(read_png_rgb(source_path(file)), 320, 200);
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
// in overall brightness. The carved face goes a shorter way: equalising its flat sky would
// turn the source's faint compression blocks into visible steps.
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

// Entry i is grey i; the painting fills 0..255 after a stretch between its 0.3% and 99.7%
// points.
pcx_image make_portrait(int number)
{
    grey_image photo = resample_grey(read_png_grey(source_path(portraits[number - 1])), 320, 200);
    const float low = percentile(photo, 0.003f);
    const float high = percentile(photo, 0.997f);
    for (float& v : photo.v)
        v = clamp01((v - low) / (high - low));
    balance_tones(photo, equalised_share[number - 1]);
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 256; ++i)
        image.palette[3 * i] = image.palette[3 * i + 1] = image.palette[3 * i + 2] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < photo.v.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(std::lround(photo.v[i] * 255));
    return image;
}

// The Lincoln Memorial lit at dusk; entry 0, the colour the screen dissolves to, is a dark
// grey (8, 8, 8 in DAC units).
pcx_image make_dissolve_picture()
{
    const float grey = (8 << 2) / 255.0f;
    return reduce_photograph("lincoln_memorial.png", {grey, grey, grey});
}

// A red panda on a branch; entry 0 is black, the unrevealed part of the screen.
pcx_image make_reveal_picture() { return reduce_photograph("red_panda.png", {0, 0, 0}); }
