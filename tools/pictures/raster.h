// Float images that the pictures are drawn in before they become palette indexes, and the
// filters the generator shares.
#pragma once

#include <cstdint>
#include <vector>

// Values 0..1 unless a picture uses them otherwise; row-major, top row first.
struct grey_image {
    int width = 0;
    int height = 0;
    std::vector<float> v;
};

struct colour {
    float r = 0;
    float g = 0;
    float b = 0;
};

struct rgb_image {
    int width = 0;
    int height = 0;
    std::vector<colour> v;
};

grey_image make_grey(int width, int height, float value = 0);
rgb_image make_rgb(int width, int height, colour value = {});

// Reads with the coordinates clamped to the image.
float grey_at(const grey_image& image, int x, int y);

grey_image blur_grey(const grey_image& image, float sigma);
// Averages factor x factor blocks: the anti-aliasing step of everything drawn supersampled.
grey_image shrink_grey(const grey_image& image, int factor);
// Resamples with a Lanczos-3 kernel widened for reduction, as photographs need.
grey_image resample_grey(const grey_image& image, int width, int height);
rgb_image resample_rgb(const rgb_image& image, int width, int height);

// Copies source onto target at (x, y), taking the larger value where they overlap.
void stamp_max(grey_image& target, const grey_image& source, int x, int y);

float clamp01(float value);
float mix(float a, float b, float t);
colour mix(colour a, colour b, float t);
float smoothstep(float edge0, float edge1, float x);

// Smooth value noise in 0..1 and its sum over octaves, both deterministic for a seed.
float value_noise(float x, float y, uint32_t seed);
float fractal_noise(float x, float y, int octaves, uint32_t seed);

// The 8x8 ordered-dither threshold at a pixel, in (0, 1).
float bayer_threshold(int x, int y);
// Rounds value to an integer level with the ordered dither, so smooth shades keep no bands.
int dither_level(float value, int x, int y);
