// The logo picture: the group's name as bevelled metal between two bevelled bars, in clean
// flat facets of the six greys 2..7 on black, and the light spot (a disc of value 8) in the
// top-left corner, which the part adds onto it.
#include "pictures.h"
#include "quantise.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The composition is centred on column 160 and on row 112, the path of the spot's centre,
// so that the spot (rows 89..135) passes over the whole of every letter.
constexpr int logo_left = 32;
constexpr int logo_top = 60;
constexpr int logo_width = 256;
constexpr int logo_height = 88;
constexpr int factor = 4;
constexpr float pixel_aspect = 1.2f;   // a row is this many columns tall on screen
constexpr float bevel = 3.6f;          // bevel width in columns, as seen on screen
constexpr int centre_row = 112 - logo_top;
constexpr int centre_column = 160 - logo_left;

constexpr int name_width = 240;        // columns
constexpr int bar_width = 248;
constexpr int bar_rows = 6;
constexpr int bar_gap = 10;            // rows between a bar and the capitals

// DejaVu Sans Bold's capitals are this fraction of its em tall.
constexpr float cap_height = 0.729f;

using mask_grid = std::vector<uint8_t>;  // the band at `factor` times the resolution, 1 = metal

void fill_rect(mask_grid& mask, int x0, int y0, int x1, int y1)
{
    const int w = logo_width * factor;
    for (int y = y0 * factor; y < y1 * factor; ++y)
        for (int x = x0 * factor; x < x1 * factor; ++x)
            mask[static_cast<size_t>(y) * w + x] = 1;
}

// The name set so that its ink is name_width columns wide with its designed proportions on
// screen, its capitals centred on the centre row; returns the capitals' height in rows.
int draw_name(mask_grid& mask)
{
    text_style style;
    style.font = fonts::sans_bold;
    style.pixel_height = 44 * factor;
    style.tracking = 1.0f * factor;
    style.embolden = 1.2f * factor;
    style.hinted = false;
    style.vertical_scale = 1 / pixel_aspect;
    text_mask name = render_text("QUOBIND", style);
    style.pixel_height = static_cast<int>(std::lround(style.pixel_height * static_cast<float>(name_width * factor) / name.mask.width));
    name = render_text("QUOBIND", style);
    const float caps = cap_height * style.pixel_height * style.vertical_scale;
    const int baseline = static_cast<int>(std::lround(centre_row * factor + caps / 2));
    const int left = centre_column * factor - name.mask.width / 2;
    const int w = logo_width * factor;
    for (int y = 0; y < name.mask.height; ++y)
        for (int x = 0; x < name.mask.width; ++x) {
            const int tx = left + x;
            const int ty = baseline - name.baseline + y;
            if (tx >= 0 && ty >= 0 && tx < w && ty < logo_height * factor && name.mask.v[static_cast<size_t>(y) * name.mask.width + x] >= 0.5f)
                mask[static_cast<size_t>(ty) * w + tx] = 1;
        }
    return static_cast<int>(std::lround(caps / factor));
}

mask_grid logo_mask()
{
    mask_grid mask(static_cast<size_t>(logo_width) * factor * logo_height * factor, 0);
    const int caps = draw_name(mask);
    const int x0 = centre_column - bar_width / 2;
    const int top = centre_row - caps / 2 - bar_gap - bar_rows;
    const int bottom = centre_row + (caps + 1) / 2 + bar_gap;
    fill_rect(mask, x0, top, x0 + bar_width, top + bar_rows);
    fill_rect(mask, x0, bottom, x0 + bar_width, bottom + bar_rows);
    return mask;
}

// Squared distance along one line to the nearest 0 of f (f holds 0 or a large value, or the
// squared distances of the pass before), as the lower envelope of the parabolas rooted at
// every sample (Felzenszwalb and Huttenlocher); `weight` scales the squared steps.
void distance_line(std::vector<float>& f, float weight)
{
    const int n = static_cast<int>(f.size());
    std::vector<int> root(n);       // the samples whose parabolas form the envelope
    std::vector<float> from(n + 1); // where each of them starts to be the lowest
    auto meet = [&](int q, int p) {
        return ((f[q] + weight * q * q) - (f[p] + weight * p * p)) / (2 * weight * (q - p));
    };
    int k = 0;
    root[0] = 0;
    from[0] = -1e30f;
    from[1] = 1e30f;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, root[k]);
        while (s <= from[k]) {
            --k;
            s = meet(q, root[k]);
        }
        ++k;
        root[k] = q;
        from[k] = s;
        from[k + 1] = 1e30f;
    }
    std::vector<float> d(n);
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (from[k + 1] < q)
            ++k;
        const float step = static_cast<float>(q - root[k]);
        d[q] = weight * step * step + f[root[k]];
    }
    f = d;
}

// Distance from every metal sample to the nearest background, in screen columns.
grey_image edge_distance(const mask_grid& mask)
{
    const int w = logo_width * factor;
    const int h = logo_height * factor;
    grey_image dist = make_grey(w, h);
    std::vector<float> line;
    for (int y = 0; y < h; ++y) {
        line.assign(w, 0);
        for (int x = 0; x < w; ++x)
            line[x] = mask[static_cast<size_t>(y) * w + x] ? 1e20f : 0;
        distance_line(line, 1);
        for (int x = 0; x < w; ++x)
            dist.v[static_cast<size_t>(y) * w + x] = line[x];
    }
    for (int x = 0; x < w; ++x) {
        line.assign(h, 0);
        for (int y = 0; y < h; ++y)
            line[y] = dist.v[static_cast<size_t>(y) * w + x];
        distance_line(line, pixel_aspect * pixel_aspect);
        for (int y = 0; y < h; ++y)
            dist.v[static_cast<size_t>(y) * w + x] = std::sqrt(line[y]) / factor;
    }
    return dist;
}

// The grey of a metal sample: the flat top face, or one of the bevel's facets, lit from the
// upper left by the direction its slope faces, in eight steps.
int facet_value(const grey_image& dist, int x, int y)
{
    if (grey_at(dist, x, y) >= bevel)
        return 4;
    // The slope falls towards the nearest edge, against the distance's gradient; rows count
    // 1.2 times as much as columns on screen.
    const float gx = grey_at(dist, x + 1, y) - grey_at(dist, x - 1, y);
    const float gy = (grey_at(dist, x, y + 1) - grey_at(dist, x, y - 1)) / pixel_aspect;
    const float angle = std::atan2(-gy, -gx);  // the slope's outward direction, y down
    static const int by_sector[8] = {3, 2, 3, 5, 6, 7, 6, 5};  // E, SE, S, SW, W, NW, N, NE
    const int sector = static_cast<int>(std::lround(angle / (3.14159265f / 4)) + 8) % 8;
    return by_sector[sector];
}

// Each pixel: background unless most of its samples are metal, else the facet most of its
// metal samples show, so every facet is one flat grey with straight edges.
void reduce_facets(const mask_grid& mask, const grey_image& dist, pcx_image& image)
{
    const int w = logo_width * factor;
    for (int y = 0; y < logo_height; ++y)
        for (int x = 0; x < logo_width; ++x) {
            int votes[8] = {};
            int metal = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const int sx = x * factor + i;
                    const int sy = y * factor + j;
                    if (!mask[static_cast<size_t>(sy) * w + sx])
                        continue;
                    ++metal;
                    ++votes[facet_value(dist, sx, sy)];
                }
            if (2 * metal < factor * factor)
                continue;
            const int value = static_cast<int>(std::max_element(votes + 2, votes + 8) - votes);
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
    const mask_grid mask = logo_mask();
    reduce_facets(mask, edge_distance(mask), image);
    draw_spot(image);
    return image;
}
