// The photographic pictures: four greyscale portraits on one grey palette, and two colour
// photographs reduced to 256 colours.
#include "photo.h"
#include "pictures.h"
#include "quantise.h"

#include <algorithm>
#include <cmath>

namespace {

struct portrait_source {
    const char* file;
    float gamma;  // applied after the contrast stretch, to balance the four pictures
};

const portrait_source portraits[4] = {
    {"portrait_astronaut.png", 1.0f},
    {"portrait_cameraman.png", 1.1f},
    {"portrait_hopper.png", 0.9f},
    {"portrait_cat.png", 1.0f},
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

// Entry i is grey i; the photograph fills 0..255 after a stretch between its 0.3% and
// 99.7% points.
pcx_image make_portrait(int number)
{
    const portrait_source& source = portraits[number - 1];
    const grey_image photo = resample_grey(read_png_grey(source_path(source.file)), 320, 200);
    const float low = percentile(photo, 0.003f);
    const float high = percentile(photo, 0.997f);
    pcx_image image = make_blank_picture();
    for (int i = 0; i < 256; ++i)
        image.palette[3 * i] = image.palette[3 * i + 1] = image.palette[3 * i + 2] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < photo.v.size(); ++i) {
        const float v = std::pow(clamp01((photo.v[i] - low) / (high - low)), source.gamma);
        image.pixels[i] = static_cast<uint8_t>(std::lround(v * 255));
    }
    return image;
}

// The launch pad at dusk; entry 0, the colour the screen dissolves to, is a dark grey
// (8, 8, 8 in DAC units).
pcx_image make_dissolve_picture()
{
    const float grey = (8 << 2) / 255.0f;
    return reduce_photograph("rocket.png", {grey, grey, grey});
}

// The espresso cup seen from above; entry 0 is black, the unrevealed part of the screen.
pcx_image make_reveal_picture() { return reduce_photograph("coffee.png", {0, 0, 0}); }
