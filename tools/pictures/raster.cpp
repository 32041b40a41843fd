// Float images the pictures are drawn in, and the filters the generator shares.

#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;

size_t index_of(int width, int x, int y) { return static_cast<size_t>(y) * width + x; }

std::vector<float> gaussian_kernel(float sigma)
{
    // Three sigmas each side hold nearly all of the bell: sigma 1.5 gives radius 5 and 11 weights.
    // Sigma must be above zero, since the exponent divides by it.
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 keep a flat area at its level.
    for (float& k : kernel)
        k /= sum;
    return kernel;
}

float lanczos(float x)
{
    // The formula below would be 0/0 here; 1 is its limit.
    if (x == 0)
        return 1;
    if (x <= -3 || x >= 3)
        return 0;
    const float px = pi * x;
    // Zero at the other whole numbers, so resampling to the same size returns the samples
    // practically unchanged. The negative lobes can push results slightly outside the source's
    // range at sharp edges.
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Weights of the source samples that make up each target sample along one axis.
struct tap_list {
    // The first source index for each target sample. It can be negative, and the taps can run past
    // the end; resample_axis clamps them.
    std::vector<int> first;
    std::vector<std::vector<float>> weights;
};

tap_list make_taps(int source_size, int target_size)
{
    tap_list taps;
    const float scale = static_cast<float>(source_size) / target_size;
    // Shrinking widens the kernel to cover the skipped samples, so that fine detail is averaged
    // instead of aliasing. Going from 640 to 320 reaches 6 samples each side; enlarging stays at
    // 3.
    const float support = 3 * std::max(1.0f, scale);
    const float stretch = std::max(1.0f, scale);
    for (int t = 0; t < target_size; ++t) {
        // Aligns pixel centres, not corners: at scale 2, target 0 lies at 0.5, midway between
        // source samples 0 and 1.
        const float centre = (t + 0.5f) * scale - 0.5f;
        // Leaves out samples exactly on the kernel's edge, where the weight is zero. Centre 0.5
        // with support 6 runs from -5 to 6, which is 12 taps.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        std::vector<float> weights;
        float sum = 0;
        for (int s = first; s <= last; ++s) {
            weights.push_back(lanczos((s - centre) / stretch));
            sum += weights.back();
        }
        // Sampled kernel weights do not add up to exactly 1, and the sum varies with the centre's
        // position; uncorrected, flat areas would show ripples.
        for (float& w : weights)
            w /= sum;
        taps.first.push_back(first);
        taps.weights.push_back(weights);
    }
    return taps;
}

// One resampling pass along rows (horizontal) or columns over `channels` interleaved floats.
std::vector<float> resample_axis(const std::vector<float>& source, int width, int height, int channels,
                                 int target, bool horizontal)
{
    // The weights depend only on the position along the resampled axis, so one list serves every
    // row or column.
    const tap_list taps = make_taps(horizontal ? width : height, target);
    const int out_width = horizontal ? target : width;
    const int out_height = horizontal ? height : target;
    std::vector<float> out(static_cast<size_t>(out_width) * out_height * channels);
    for (int y = 0; y < out_height; ++y)
        for (int x = 0; x < out_width; ++x) {
            const int t = horizontal ? x : y;
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (size_t k = 0; k < taps.weights[t].size(); ++k) {
                    // Taps beyond the image repeat its edge sample, which keeps borders from
                    // darkening.
                    const int s = std::clamp(taps.first[t] + static_cast<int>(k), 0,
                                             (horizontal ? width : height) - 1);
                    const int sx = horizontal ? s : x;
                    const int sy = horizontal ? y : s;
                    sum += taps.weights[t][k] * source[index_of(width, sx, sy) * channels + c];
                }
                out[index_of(out_width, x, y) * channels + c] = sum;
            }
        }
    return out;
}

uint32_t hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative coordinates and large products are well defined, and
    // the same point and seed give the same value on every run.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps 24 bits, which a float holds exactly, for a value from 0 to 1 inclusive.
float lattice(int x, int y, uint32_t seed) { return (hash(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

}  // namespace

grey_image make_grey(int width, int height, float value)
{
    return {width, height, std::vector<float>(static_cast<size_t>(width) * height, value)};
}

rgb_image make_rgb(int width, int height, colour value)
{
    return {width, height, std::vector<colour>(static_cast<size_t>(width) * height, value)};
}

float grey_at(const grey_image& image, int x, int y)
{
    // Coordinates outside read the nearest edge pixel, so blur_grey needs no border cases. The
    // image must have at least one pixel.
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return image.v[index_of(image.width, x, y)];
}

// A Gaussian separates into a pass along rows and one along columns: at sigma 1.5 that is 11 + 11
// reads a pixel instead of 121.
grey_image blur_grey(const grey_image& image, float sigma)
{
    const std::vector<float> kernel = gaussian_kernel(sigma);
    const int radius = static_cast<int>(kernel.size() / 2);
    grey_image across = make_grey(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += kernel[i + radius] * grey_at(image, x + i, y);
            across.v[index_of(image.width, x, y)] = sum;
        }
    grey_image out = make_grey(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += kernel[i + radius] * grey_at(across, x, y + i);
            out.v[index_of(image.width, x, y)] = sum;
        }
    return out;
}

grey_image shrink_grey(const grey_image& image, int factor)
{
    // Whole blocks only: a width of 322 at factor 4 gives 80 columns, and the last two source
    // columns are ignored.
    grey_image out = make_grey(image.width / factor, image.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float sum = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += image.v[index_of(image.width, x * factor + i, y * factor + j)];
            out.v[index_of(out.width, x, y)] = sum / (factor * factor);
        }
    return out;
}

grey_image resample_grey(const grey_image& image, int width, int height)
{
    const std::vector<float> across = resample_axis(image.v, image.width, image.height, 1, width, true);
    // The intermediate image already has the new width but still the old height, so the second
    // pass must be given that mixture.
    return {width, height, resample_axis(across, width, image.height, 1, height, false)};
}

rgb_image resample_rgb(const rgb_image& image, int width, int height)
{
    // Interleaves the components as plain floats, the layout resample_axis expects for 3 channels.
    std::vector<float> flat;
    for (const colour& c : image.v)
        flat.insert(flat.end(), {c.r, c.g, c.b});
    const std::vector<float> across = resample_axis(flat, image.width, image.height, 3, width, true);
    const std::vector<float> both = resample_axis(across, width, image.height, 3, height, false);
    rgb_image out = make_rgb(width, height);
    for (size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = {both[3 * i], both[3 * i + 1], both[3 * i + 2]};
    return out;
}

void stamp_max(grey_image& target, const grey_image& source, int x, int y)
{
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            // The source may hang over any side, negative positions included; only the overlap is
            // drawn.
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height)
                continue;
            float& t = target.v[index_of(target.width, tx, ty)];
            // Keeping the brighter value means overlapping stamps neither add up nor depend on
            // their order.
            t = std::max(t, source.v[index_of(source.width, i, j)]);
        }
}

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Not clamped: t outside 0..1 extrapolates beyond a and b.
float mix(float a, float b, float t) { return a + (b - a) * t; }

colour mix(colour a, colour b, float t) { return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)}; }

float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ, as their distance is the divisor.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    // Flat at both ends: a quarter of the way between the edges gives 0.0625 * 2.5, about 0.156.
    return t * t * (3 - 2 * t);
}

float value_noise(float x, float y, uint32_t seed)
{
    // Floor, not a plain cast, keeps cells even below zero: -0.25 falls in cell -1 at fraction
    // 0.75.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    // Easing the fractions flattens the slope at cell borders, which would otherwise show as
    // creases.
    const float fx = smoothstep(0, 1, x - x0);
    const float fy = smoothstep(0, 1, y - y0);
    const float top = mix(lattice(x0, y0, seed), lattice(x0 + 1, y0, seed), fx);
    const float bottom = mix(lattice(x0, y0 + 1, seed), lattice(x0 + 1, y0 + 1, seed), fx);
    return mix(top, bottom, fy);
}

float fractal_noise(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, so the layers do not repeat one another's pattern.
        sum += weight * value_noise(x, y, seed + i);
        total += weight;
        // A factor slightly off 2, with an offset, keeps the octaves' grids from lining up.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        weight *= 0.5f;
    }
    // Brings the sum back to 0..1: three octaves weigh 0.875 in total. At least one octave is
    // needed to avoid 0/0.
    return sum / total;
}

float bayer_threshold(int x, int y)
{
    static const int matrix[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    // The mask repeats the tile in both directions. The half step keeps thresholds strictly
    // between 0 and 1, from 1/128 to 127/128.
    return (matrix[y & 7][x & 7] + 0.5f) / 64.0f;
}

int dither_level(float value, int x, int y)
{
    // The fraction decides how many cells round up: 2.25 gives 3 in 16 of the 64 cells and 2 in
    // the rest. Whole values come out unchanged everywhere, as the threshold stays below 1.
    return static_cast<int>(std::floor(value + bayer_threshold(x, y)));
}
