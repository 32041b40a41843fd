// Palettes and the reduction of drawn images to palette indexes.

#include "quantise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Green counts most and blue least in how far apart two colours look.
float distance(const colour& a, const colour& b)
{
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    // A squared distance without the root, which is enough for comparing. A difference of 0.1
    // counts 0.04 in green but 0.02 in blue.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

float channel(const colour& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// One group of pixels in the median cut. The axis is the channel to cut along and the spread is
// the box's priority; both go stale when the pixels change, until measure runs again.
struct colour_box {
    std::vector<colour> pixels;
    int axis = 0;
    float spread = 0;
};

void measure(colour_box& box)
{
    // Below any real score, so the first channel is taken even when all the pixels are equal and
    // the spread is 0.
    box.spread = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float low = 1;
        float high = 0;
        for (const colour& c : box.pixels) {
            low = std::min(low, channel(c, axis));
            high = std::max(high, channel(c, axis));
        }
        const float weight = axis == 1 ? 1.2f : axis == 0 ? 1.0f : 0.8f;
        // The root of the population lets a large group outrank a slightly wider small one: in
        // red, 400 pixels spanning 0.3 score 6, while 100 pixels spanning 0.5 score 5.
        const float spread = (high - low) * weight * std::sqrt(static_cast<float>(box.pixels.size()));
        if (spread > box.spread) {
            box.spread = spread;
            box.axis = axis;
        }
    }
}

colour mean_of(const std::vector<colour>& pixels)
{
    double r = 0, g = 0, b = 0;
    for (const colour& c : pixels) {
        r += c.r;
        g += c.g;
        b += c.b;
    }
    // An empty list divides by 1 and gives black instead of 0/0.
    const double n = pixels.empty() ? 1 : static_cast<double>(pixels.size());
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
}

// Starts with one box of all the pixels and keeps halving the highest scoring one. The result can
// be shorter than `count` when the image has few distinct colours.
std::vector<colour> median_cut(const std::vector<colour>& pixels, int count)
{
    std::vector<colour_box> boxes(1);
    boxes[0].pixels = pixels;
    measure(boxes[0]);
    while (static_cast<int>(boxes.size()) < count) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const colour_box& a, const colour_box& b) { return a.spread < b.spread; });
        // The best box has nothing to separate, and as it has the highest score, neither has any
        // other.
        if (widest->pixels.size() < 2 || widest->spread <= 0)
            break;
        const int axis = widest->axis;
        std::vector<colour>& all = widest->pixels;
        // With at least two pixels neither half is empty: 5 pixels leave 2 here and send 3 to the
        // upper box.
        const size_t half = all.size() / 2;
        // Only the partition about the median matters, so a full sort is not needed.
        std::nth_element(all.begin(), all.begin() + half, all.end(),
                         [axis](const colour& a, const colour& b) { return channel(a, axis) < channel(b, axis); });
        colour_box upper;
        upper.pixels.assign(all.begin() + half, all.end());
        all.resize(half);
        measure(*widest);
        measure(upper);
        // Last in the loop, because growing the vector can move the boxes and leave `widest` and
        // `all` dangling.
        boxes.push_back(std::move(upper));
    }
    std::vector<colour> out;
    for (const colour_box& box : boxes)
        out.push_back(mean_of(box.pixels));
    return out;
}

// Equal distances keep the lower index. An empty list gives 0, so callers need at least one
// colour.
int nearest(const std::vector<colour>& colours, const colour& c)
{
    int best = 0;
    float best_distance = 1e30f;
    for (size_t i = 0; i < colours.size(); ++i) {
        const float d = distance(colours[i], c);
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Each round assigns the pixels to their nearest colours, then moves each colour to the mean of
// its pixels. A colour that attracts none stays where it is.
void refine(std::vector<colour>& colours, const std::vector<colour>& pixels, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        // Three component sums and a pixel count per colour, fresh each round. The colours move
        // only after all pixels are assigned, so the order of the pixels does not steer the
        // assignment.
        std::vector<std::array<double, 4>> sums(colours.size(), {0, 0, 0, 0});
        for (const colour& c : pixels) {
            auto& s = sums[nearest(colours, c)];
            s[0] += c.r;
            s[1] += c.g;
            s[2] += c.b;
            s[3] += 1;
        }
        for (size_t i = 0; i < colours.size(); ++i)
            if (sums[i][3] > 0)
                colours[i] = {static_cast<float>(sums[i][0] / sums[i][3]), static_cast<float>(sums[i][1] / sums[i][3]),
                              static_cast<float>(sums[i][2] / sums[i][3])};
    }
}

int to_byte(float value) { return static_cast<int>(std::lround(clamp01(value) * 255)); }

}  // namespace

void set_dac_entry(pcx_image& image, int index, int red, int green, int blue)
{
    const int units[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        const int unit = std::clamp(units[i], 0, 63);
        // The top two bits of the unit are repeated at the bottom so that the range reaches full
        // white: 63 becomes 252 + 3 = 255, and 32 becomes 128 + 2 = 130.
        image.palette[3 * index + i] = static_cast<uint8_t>(unit << 2 | unit >> 4);
    }
}

void set_entry(pcx_image& image, int index, colour value)
{
    image.palette[3 * index] = static_cast<uint8_t>(to_byte(value.r));
    image.palette[3 * index + 1] = static_cast<uint8_t>(to_byte(value.g));
    image.palette[3 * index + 2] = static_cast<uint8_t>(to_byte(value.b));
}

colour entry_colour(const pcx_image& image, int index)
{
    // Undoes set_entry up to rounding, so the dither measures its error against the stored bytes.
    return {image.palette[3 * index] / 255.0f, image.palette[3 * index + 1] / 255.0f,
            image.palette[3 * index + 2] / 255.0f};
}

std::vector<colour> choose_colours(const rgb_image& image, int count)
{
    std::vector<colour> colours = median_cut(image.v, count);
    // Every second pixel of every second row is plenty for the refinement.
    std::vector<colour> sample;
    // The starting column alternates between 0 and 1 on successive sampled rows. A 320x200 image
    // gives 16,000 samples.
    for (int y = 0; y < image.height; y += 2)
        for (int x = (y / 2) & 1; x < image.width; x += 2)
            sample.push_back(image.v[static_cast<size_t>(y) * image.width + x]);
    refine(colours, sample, 6);
    return colours;
}

void dither_to_palette(const rgb_image& source, pcx_image& image, int first, int last)
{
    // Read once at the start, so the palette entries must be set before this call.
    std::vector<colour> entries;
    for (int i = first; i <= last; ++i)
        entries.push_back(entry_colour(image, i));
    const int width = source.width;
    // A working copy takes the diffused error, leaving the source as it was.
    std::vector<colour> work = source.v;
    image.width = width;
    image.height = source.height;
    image.pixels.assign(work.size(), 0);
    auto spread = [&](int x, int y, const colour& error, float weight) {
        // Error that would leave the sides or the bottom is dropped. The row is never negative, as
        // error goes only to this row or the next.
        if (x < 0 || x >= width || y >= source.height)
            return;
        colour& c = work[static_cast<size_t>(y) * width + x];
        c.r += error.r * weight;
        c.g += error.g * weight;
        c.b += error.b * weight;
    };
    for (int y = 0; y < source.height; ++y) {
        const bool backwards = y & 1;
        for (int i = 0; i < width; ++i) {
            const int x = backwards ? width - 1 - i : i;
            // Mirrors the weights with the direction of travel, so the largest share goes to a
            // pixel not yet visited.
            const int step = backwards ? -1 : 1;
            colour& c = work[static_cast<size_t>(y) * width + x];
            // Limits the error carried along where the palette cannot reach the colour, which
            // would otherwise build up and smear into later pixels.
            c = {clamp01(c.r), clamp01(c.g), clamp01(c.b)};
            const int chosen = nearest(entries, c);
            // The choice counts from `first`: with first 16, choice 3 is stored as 19. The sum has
            // to fit a byte.
            image.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(first + chosen);
            const colour& e = entries[chosen];
            const colour error = {c.r - e.r, c.g - e.g, c.b - e.b};
            // The four shares add up to 1: an error of 0.16 is passed on as 0.07, 0.03, 0.05 and
            // 0.01.
            spread(x + step, y, error, 7 / 16.0f);
            spread(x - step, y + 1, error, 3 / 16.0f);
            spread(x, y + 1, error, 5 / 16.0f);
            spread(x + step, y + 1, error, 1 / 16.0f);
        }
    }
}
