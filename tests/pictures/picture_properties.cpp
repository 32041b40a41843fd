// What each part needs of its picture: value ranges, areas that must be 0 and palette entries.
#include "picture_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

struct box {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 when empty
};

void expect_dac(const decoded_picture& p, int index, int red, int green, int blue)
{
    EXPECT_EQ(p.dac[3 * index], red) << "entry " << index;
    EXPECT_EQ(p.dac[3 * index + 1], green) << "entry " << index;
    EXPECT_EQ(p.dac[3 * index + 2], blue) << "entry " << index;
}

std::set<int> values_used(const decoded_picture& p)
{
    return std::set<int>(p.pixels.begin(), p.pixels.end());
}

// The smallest box around every pixel that is not 0.
box non_zero_box(const decoded_picture& p)
{
    box b = {p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) != 0)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return b;
}

void expect_values_within(const decoded_picture& p, int low, int high)
{
    for (int value : values_used(p))
        EXPECT_TRUE(value == 0 || (value >= low && value <= high)) << "value " << value;
}

void expect_grey_ramp(const decoded_picture& p, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        EXPECT_EQ(p.dac[3 * i], p.dac[3 * i + 1]) << "entry " << i << " is not grey";
        EXPECT_EQ(p.dac[3 * i], p.dac[3 * i + 2]) << "entry " << i << " is not grey";
        if (i > first) {
            EXPECT_GT(p.dac[3 * i], p.dac[3 * i - 3]) << "entry " << i << " is not brighter than the one before";
        }
    }
}

// Entry i is grey level i in 8-bit components.
void expect_identity_greys(const decoded_picture& p)
{
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(p.palette8[3 * i + c], i) << "entry " << i;
}

// A photograph or a rendered scene uses most of its 256 entries.
void expect_rich_colours(const decoded_picture& p) { EXPECT_GE(values_used(p).size(), 200u); }

double mean_value_luma(const decoded_picture& p, box b)
{
    double sum = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const uint8_t* c = p.palette8 + 3 * p.at(x, y);
            sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        }
    return sum / ((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
}

double mean_value(const decoded_picture& p, box b)
{
    double sum = 0;
    int count = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (p.at(x, y) != 0) {
                sum += p.at(x, y);
                ++count;
            }
    return count ? sum / count : 0;
}

// Rows with any pixel that is not 0 form this many separate bands.
int ink_bands(const decoded_picture& p)
{
    int bands = 0;
    bool previous = false;
    for (int y = 0; y < p.height; ++y) {
        bool ink = false;
        for (int x = 0; x < p.width && !ink; ++x)
            ink = p.at(x, y) != 0;
        bands += ink && !previous;
        previous = ink;
    }
    return bands;
}

// A ball in columns 0..last_column, centred on row `centre_row`, that the screen shows round:
// a row there is 1.2 times as tall as a column is wide, so it spans 1/1.2 as many rows.
void expect_round_on_screen(const box& b, int last_column, int centre_row)
{
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.x1, last_column);
    EXPECT_EQ(b.y0 + b.y1, 2 * centre_row) << "not centred on row " << centre_row;
    const double rows = b.y1 - b.y0 + 1;
    EXPECT_NEAR(rows * 1.2, last_column + 1, 1.5) << "rows " << b.y0 << ".." << b.y1;
}

}  // namespace

void check_title(const decoded_picture& p) { expect_rich_colours(p); }

void check_logo(const decoded_picture& p)
{
    static const int greys[16] = {0, 0, 8, 16, 24, 32, 40, 48, 0, 8, 16, 24, 32, 40, 48, 56};
    for (int i = 0; i < 16; ++i)
        expect_dac(p, i, greys[i], greys[i], greys[i]);
    // The top-left 80x80 area holds the light spot alone: a disc of value 8, 47 pixels across,
    // centred on column 56, row 24.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const int dx = x - 56;
            const int dy = y - 24;
            const bool in_disc = dx * dx + dy * dy <= 23 * 23 + 23;
            ASSERT_EQ(p.at(x, y), in_disc ? 8 : 0) << "column " << x << ", row " << y;
        }
    EXPECT_EQ(p.at(33, 24), 8);
    EXPECT_EQ(p.at(79, 24), 8);
    EXPECT_EQ(p.at(56, 1), 8);
    EXPECT_EQ(p.at(56, 47), 8);
    EXPECT_EQ(p.at(56, 0), 0);
    EXPECT_EQ(p.at(56, 48), 0);
    // Outside it, the logo in values 2..7 across the band the spot sweeps.
    std::set<int> logo_values;
    box logo = {320, 200, -1, -1};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if ((x < 80 && y < 80) || p.at(x, y) == 0)
                continue;
            logo_values.insert(p.at(x, y));
            logo = {std::min(logo.x0, x), std::min(logo.y0, y), std::max(logo.x1, x), std::max(logo.y1, y)};
        }
    EXPECT_EQ(logo_values, (std::set<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_GE(logo.x0, 32);
    EXPECT_LE(logo.x1, 287);
    EXPECT_GE(logo.y0, 60);
    EXPECT_LE(logo.y1, 147);
    EXPECT_NEAR(logo.x0 + logo.x1, 319, 2) << "the logo is not centred";
    // Shaded in flat facets: hardly a pixel differs from all four of its neighbours, as
    // pixels of a noise dither do.
    int lone = 0, pixels = 0;
    for (int y = logo.y0; y <= logo.y1; ++y)
        for (int x = logo.x0; x <= logo.x1; ++x) {
            const int v = p.at(x, y);
            if (v == 0)
                continue;
            ++pixels;
            lone += v != p.at(x - 1, y) && v != p.at(x + 1, y) && v != p.at(x, y - 1) && v != p.at(x, y + 1);
        }
    EXPECT_LT(lone, pixels / 100) << "of " << pixels << " logo pixels " << lone << " stand alone";
    EXPECT_LE(logo.y0, 89) << "the spot, sweeping rows 89..135, would miss the logo's top";
    EXPECT_GE(logo.y1, 135) << "the spot, sweeping rows 89..135, would miss the logo's foot";
}

void check_caption(const decoded_picture& p)
{
    expect_dac(p, 0, 0, 0, 0);
    expect_values_within(p, 16, 31);
    expect_grey_ramp(p, 16, 31);
    EXPECT_GE(p.dac[3 * 31], 48) << "the lettering is not light grey";
    EXPECT_EQ(ink_bands(p), 4) << "three lines of text and a rule";
}

void check_smear_caption(const decoded_picture& p)
{
    EXPECT_EQ(values_used(p), (std::set<int>{0, 47}));
    expect_dac(p, 0, 0, 0, 0);
    expect_dac(p, 15, 63, 0, 0);
    expect_dac(p, 31, 63, 63, 0);
    expect_dac(p, 47, 63, 63, 63);
    for (int i = 1; i <= 47; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(p.dac[3 * i + c], p.dac[3 * (i - 1) + c]) << "entry " << i << " is darker than the one before";
    EXPECT_EQ(ink_bands(p), 2);
}

double luma(const decoded_picture& p, int value)
{
    const uint8_t* c = p.palette8 + 3 * value;
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

void check_dissolve(const decoded_picture& p)
{
    expect_dac(p, 0, 8, 8, 8);
    expect_rich_colours(p);
    // Dusk: a dark sky above the roof, and the lamplit stone warm, not white or cyan.
    EXPECT_LT(mean_value_luma(p, {200, 0, 319, 15}), 50) << "the sky is not dark";
    double red = 0, blue = 0;
    int bright = 0;
    for (int v : p.pixels)
        if (luma(p, v) > 150) {
            red += p.palette8[3 * v];
            blue += p.palette8[3 * v + 2];
            ++bright;
        }
    ASSERT_GT(bright, 0);
    EXPECT_GT((red - blue) / bright, 40) << "the lit stone is not warm";
}

void check_flash_poster(const decoded_picture& p)
{
    EXPECT_EQ(values_used(p), (std::set<int>{0, 255}));
    expect_dac(p, 0, 0, 0, 0);
    expect_dac(p, 1, 0, 0, 0);
    expect_dac(p, 255, 63, 63, 63);
}

void check_portrait(const decoded_picture& p)
{
    expect_identity_greys(p);
    // Contrast stretched: the photograph reaches from black to white.
    const std::set<int> used = values_used(p);
    EXPECT_LE(*used.begin(), 4);
    EXPECT_GE(*used.rbegin(), 251);
    EXPECT_GE(used.size(), 240u);
    // A face on a dark ground, as the set has them: about an eighth of the picture near black.
    const double blacks = static_cast<double>(std::count_if(p.pixels.begin(), p.pixels.end(), [](int v) { return v <= 20; }));
    EXPECT_GE(blacks / p.pixels.size(), 0.10);
    EXPECT_LE(blacks / p.pixels.size(), 0.16);
}

void check_font_sheet(const decoded_picture& p)
{
    expect_dac(p, 0, 0, 18, 18);
    expect_grey_ramp(p, 16, 31);
    for (int k = 0; k < 26; ++k) {
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 8 * k; x < 8 * k + 8; ++x) {
                const int v = p.at(x, y);
                EXPECT_TRUE(v == 0 || (v >= 16 && v <= 31)) << "cell " << k << " value " << v;
                ink += v != 0;
            }
        EXPECT_GE(ink, 12) << "cell " << k << " (" << static_cast<char>('A' + k) << ") is nearly empty";
        // As in a monospaced face, every glyph fills its cell's seven ink columns but for a
        // column at most on either side (the eighth holds the shadow), so that a narrow
        // letter leaves no gap in a word.
        int first = 8, last = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (p.at(8 * k + x, y) > 16) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_LE(first, 1) << "cell " << k << " (" << static_cast<char>('A' + k) << ")";
        EXPECT_GE(last, 5) << "cell " << k << " (" << static_cast<char>('A' + k) << ")";
        EXPECT_LE(last, 6) << "cell " << k << " (" << static_cast<char>('A' + k) << ") reaches the shadow's column";
        // Capitals that fill the 16-row cell, so that lines 18 rows apart read as text, not
        // as sparse rows of small letters.
        int top = 16, bottom = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (p.at(8 * k + x, y) > 16) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(bottom - top + 1, 12) << "cell " << k << " (" << static_cast<char>('A' + k) << ")";
        EXPECT_LE(bottom - top + 1, 13) << "cell " << k << " (" << static_cast<char>('A' + k) << ")";
        EXPECT_LE(bottom, 14) << "cell " << k << ": no row left for the shadow";
        if (k == 'M' - 'A' || k == 'W' - 'A') {
            EXPECT_EQ(first, 0) << static_cast<char>('A' + k) << " is squeezed";
            EXPECT_EQ(last, 6) << static_cast<char>('A' + k) << " is squeezed";
        }
    }
    // The credits set the cells side by side, 8 columns apart: between any two letters, shadows
    // included, at least one column stays empty, so that no pair touches (KK, MR).
    int first_drawn[26], last_drawn[26];
    for (int k = 0; k < 26; ++k) {
        first_drawn[k] = 8;
        last_drawn[k] = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (p.at(8 * k + x, y) != 0) {
                    first_drawn[k] = std::min(first_drawn[k], x);
                    last_drawn[k] = std::max(last_drawn[k], x);
                }
    }
    std::string touching;
    for (int left = 0; left < 26; ++left)
        for (int right = 0; right < 26; ++right)
            if (8 + first_drawn[right] - last_drawn[left] < 2)
                touching += std::string(" ") + static_cast<char>('A' + left) + static_cast<char>('A' + right);
    EXPECT_EQ(touching, "") << "these pairs of letters touch";
    for (int y = 0; y < 16; ++y)
        for (int x = 208; x < 320; ++x)
            ASSERT_EQ(p.at(x, y), 0) << "column " << x << ", row " << y;
}

void check_red_ball(const decoded_picture& p)
{
    expect_values_within(p, 32, 47);
    expect_round_on_screen(non_zero_box(p), 44, 22);
    EXPECT_EQ(p.at(0, 22 - 12), 0) << "not a ball: the side is square";
    EXPECT_GT(mean_value(p, {0, 0, 21, 21}), mean_value(p, {23, 23, 44, 44})) << "not lit from the upper left";
}

void check_orange_ball(const decoded_picture& p)
{
    static const int rising[16] = {0, 2, 4, 7, 10, 13, 16, 18, 21, 24, 27, 29, 32, 35, 38, 40};
    static const int falling[16] = {39, 36, 33, 31, 28, 25, 23, 20, 17, 15, 12, 10, 7, 4, 2, 0};
    static const int ball[8][3] = {{63, 42, 23}, {63, 38, 16}, {63, 34, 8}, {63, 30, 0},
                                   {57, 27, 0},  {51, 24, 0},  {45, 21, 0}, {39, 19, 0}};
    for (int i = 0; i < 16; ++i) {
        expect_dac(p, i, 0, 0, rising[i]);
        expect_dac(p, 32 + i, 0, 0, falling[i]);
    }
    for (int i = 0; i < 8; ++i)
        expect_dac(p, 56 + i, ball[i][0], ball[i][1], ball[i][2]);
    expect_values_within(p, 56, 63);
    expect_round_on_screen(non_zero_box(p), 48, 24);
    EXPECT_EQ(p.at(0, 24 - 13), 0) << "not a ball: the side is square";
    // Value 56 is the brightest shade.
    EXPECT_LT(mean_value(p, {0, 0, 23, 23}), mean_value(p, {25, 25, 48, 48})) << "not lit from the upper left";
}

void check_wipe(const decoded_picture& p)
{
    const std::set<int> used = values_used(p);
    EXPECT_LE(*used.rbegin(), 15);
    EXPECT_EQ(used.size(), 16u);
    expect_dac(p, 0, 0, 0, 0);  // band 1's colour 0 is the border: black
    // Bright enough to show the plasma's bands: band 0 (the picture's own colours) has a mean
    // brightness of at least 90 of 255, and band n takes n DAC units off every component, so
    // a pixel darkens through all fifteen bands only where a component reaches 15.
    double brightness = 0;
    int darkening = 0;
    for (int v : p.pixels) {
        const uint8_t* c = p.palette8 + 3 * v;
        brightness += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        darkening += std::max({p.dac[3 * v], p.dac[3 * v + 1], p.dac[3 * v + 2]}) >= 15;
    }
    EXPECT_GE(brightness / p.pixels.size(), 90.0);
    EXPECT_GE(darkening, static_cast<int>(p.pixels.size() * 9 / 10)) << "too much of the picture stops darkening";
    // The pulsed values are reds, and they lie on the lava: next to its hot core (7, 8).
    for (int index : {6, 15}) {
        EXPECT_GE(p.dac[3 * index], 40);
        EXPECT_EQ(p.dac[3 * index + 1], 0);
        EXPECT_EQ(p.dac[3 * index + 2], 0);
    }
    int stray = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (p.at(x, y) != 6 && p.at(x, y) != 15)
                continue;
            bool near_core = false;
            for (int dy = -3; dy <= 3 && !near_core; ++dy)
                for (int dx = -3; dx <= 3 && !near_core; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < 320 && ny < 200)
                        near_core = p.at(nx, ny) == 7 || p.at(nx, ny) == 8;
                }
            stray += !near_core;
        }
    EXPECT_EQ(stray, 0) << "pixels of the pulsed reds away from the lava";
    // Drawn shapes, no noise: no pixel unlike all four of its neighbours.
    int specks = 0;
    for (int y = 1; y < 199; ++y)
        for (int x = 1; x < 319; ++x) {
            const int v = p.at(x, y);
            specks += v != p.at(x - 1, y) && v != p.at(x + 1, y) && v != p.at(x, y - 1) && v != p.at(x, y + 1);
        }
    EXPECT_EQ(specks, 0) << "lone pixels";
    // Lava runs down the slopes; a band of it across the picture would cross every flow.
    int widest = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0, run = 0; x < 320; ++x) {
            const int v = p.at(x, y);
            run = v == 6 || v == 7 || v == 8 || v == 15 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    EXPECT_LE(widest, 40) << "lava across the picture";
}

void check_reveal(const decoded_picture& p)
{
    expect_dac(p, 0, 0, 0, 0);
    expect_rich_colours(p);
    // No speck of green among the red fur: a greenish pixel with reddish ones on three or
    // four sides.
    const auto reddish = [&](int v) { return p.palette8[3 * v] > p.palette8[3 * v + 1] + 30; };
    int specks = 0;
    for (int y = 1; y < 199; ++y)
        for (int x = 1; x < 319; ++x) {
            const uint8_t* c = p.palette8 + 3 * p.at(x, y);
            if (c[1] <= c[0] + 8 || c[1] <= c[2])
                continue;
            specks += reddish(p.at(x - 1, y)) + reddish(p.at(x + 1, y)) + reddish(p.at(x, y - 1)) + reddish(p.at(x, y + 1)) >= 3;
        }
    EXPECT_EQ(specks, 0) << "green specks in the fur";
}

void check_end_caption(const decoded_picture& p)
{
    expect_identity_greys(p);
    EXPECT_EQ(p.at(0, 0), 0);
    EXPECT_GE(values_used(p).size(), 64u) << "the lettering is not anti-aliased into the ramp";
    EXPECT_GE(ink_bands(p), 2);
}
