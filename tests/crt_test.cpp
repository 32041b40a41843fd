// The CRT look: where it is drawn and where the plain picture stands in for it, scanlines that
// follow their brightness (400 for the 320x200 mode, 480 for the title), the grille's
// stripes, the glow around bright areas, and the canvas's opaque pixels.
#include "platform/machine/vga.h"
#include "platform/picture/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr uint32_t untouched = 0xDEADBEEF;

struct screen {
    std::vector<uint8_t> pixels;
    uint8_t dac[768] = {};
    int w, h;
    // A screen of one colour (DAC value `level` in each component), with pixel value 1 where
    // `lit` says, in white.
    screen(int width, int height, uint8_t level) : pixels(static_cast<size_t>(width) * height, 0), w(width), h(height)
    {
        for (int c = 0; c < 3; ++c) {
            dac[c] = level;
            dac[3 + c] = 63;
        }
    }
    vga_view view() const
    {
        return vga_view{h == 480 ? vga_mode::mode_640x480 : vga_mode::mode_320x200, w, h, pixels.data(), dac, 0xFF, 0};
    }
};

// An output of w x h inside guard pixels, drawn as `shown` (the CRT look asked for).
struct drawn_output {
    static constexpr int pad = 4;
    int w, h;
    std::vector<uint32_t> buffer;
    screen_rect picture{}, frame{};
    drawn_output(const vga_view& view, int width, int height, bool crt, const colour_map& map = colour_map{})
        : w(width), h(height), buffer(static_cast<size_t>(width + 2 * pad) * (height + 2 * pad), untouched)
    {
        compose_plan plan;
        draw_shown(shown_picture{view, vga_view{}, 0, crt}, map, plan,
                   reinterpret_cast<uint8_t*>(buffer.data() + pad * (w + 2 * pad) + pad), w, h, (w + 2 * pad) * 4);
        fit_screen(w, h, &picture, &frame);
    }
    uint32_t at(int x, int y) const { return buffer[static_cast<size_t>(y + pad) * (w + 2 * pad) + x + pad]; }
    bool guards_untouched() const
    {
        for (int y = -pad; y < h + pad; ++y)
            for (int x = -pad; x < w + pad; ++x)
                if ((x < 0 || y < 0 || x >= w || y >= h) && at(x, y) != untouched)
                    return false;
        return true;
    }
    // The mean of one byte over a picture row, or over its middle columns.
    double row_mean(int y, int byte = 1) const
    {
        double sum = 0;
        for (int x = 0; x < picture.w; ++x)
            sum += at(picture.x + x, picture.y + y) >> (byte * 8) & 0xFF;
        return sum / picture.w;
    }
};

// How many scanlines the picture's rows show: the peaks of their brightness, each a tenth
// brighter than the dip before it (runs of equal rows taken as one).
int lines(const drawn_output& out)
{
    std::vector<double> rows;
    for (int y = 0; y < out.picture.h; ++y)
        if (rows.empty() || out.row_mean(y) != rows.back())
            rows.push_back(out.row_mean(y));
    int count = 0;
    double dip = rows.empty() ? 0 : rows[0];
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool peak = (i == 0 || rows[i] > rows[i - 1]) && (i + 1 == rows.size() || rows[i] > rows[i + 1]);
        const bool valley = i > 0 && i + 1 < rows.size() && rows[i] < rows[i - 1] && rows[i] < rows[i + 1];
        if (valley)
            dip = rows[i];
        if (peak && rows[i] > dip * 1.1) {
            ++count;
            dip = rows[i];
        }
    }
    return count;
}

}  // namespace

TEST(crt, is_drawn_from_three_times_the_320x200_mode_and_the_plain_picture_stands_in_below)
{
    EXPECT_FALSE(crt_fits(599));
    EXPECT_TRUE(crt_fits(600));
    for (const auto& size : {std::pair{960, 720}, std::pair{700, 500}, std::pair{1920, 1440}, std::pair{1001, 1999}}) {
        for (const int mode_w : {320, 640}) {
            const screen s(mode_w, mode_w == 640 ? 480 : 200, 20);
            const drawn_output crt(s.view(), size.first, size.second, true);
            const drawn_output plain(s.view(), size.first, size.second, false);
            const std::string what = std::to_string(mode_w) + " in " + std::to_string(size.first) + "x" +
                                     std::to_string(size.second);
            EXPECT_TRUE(crt.guards_untouched()) << what;
            EXPECT_EQ(crt.buffer == plain.buffer, !crt_fits(crt.picture.h)) << what;
            // The border ring is the plain one either way.
            EXPECT_EQ(crt.at(crt.frame.x, crt.frame.y), plain.at(plain.frame.x, plain.frame.y)) << what;
        }
    }
}

TEST(crt, scanlines_are_thin_where_dim_and_fill_their_gaps_where_bright)
{
    const drawn_output dim(screen(320, 200, 16).view(), 1920, 1440, true);
    const drawn_output bright(screen(320, 200, 63).view(), 1920, 1440, true);
    EXPECT_EQ(lines(dim), 400) << "the 320x200 mode drawn twice a row";
    double lowest = 255, highest = 0;
    for (int y = 0; y < bright.picture.h; ++y) {
        lowest = std::min(lowest, bright.row_mean(y));
        highest = std::max(highest, bright.row_mean(y));
    }
    EXPECT_GT(lowest, 0.75 * highest);
    EXPECT_GT(highest, 230);  // white stays white
}

TEST(crt, the_title_has_its_480_lines_and_lines_too_fine_to_draw_are_not)
{
    EXPECT_EQ(lines(drawn_output(screen(640, 480, 16).view(), 1920, 1440, true)), 480);
    // 400 lines in 697 rows: under two rows a line, drawn as the plain scale's rows.
    const drawn_output fine(screen(320, 200, 16).view(), 960, 720, true);
    for (int y = 1; y < fine.picture.h; ++y)
        ASSERT_NEAR(fine.row_mean(y), fine.row_mean(0), 1) << y;
}

TEST(crt, a_grille_of_red_green_and_blue_stripes_and_a_glow_around_bright_areas)
{
    screen s(320, 200, 40);
    const drawn_output grey(s.view(), 1920, 1440, true);
    const int y = grey.picture.y + grey.picture.h / 2;
    for (int byte = 0; byte < 3; ++byte) {
        // Each colour is brightest in every third column.
        std::vector<int> by_column(3, 0);
        for (int x = grey.picture.x; x < grey.picture.x + 300; ++x)
            by_column[static_cast<size_t>(x - grey.picture.x) % 3] += grey.at(x, y) >> (byte * 8) & 0xFF;
        const int brightest = static_cast<int>(std::max_element(by_column.begin(), by_column.end()) - by_column.begin());
        EXPECT_EQ(brightest, 2 - byte) << "0x00RRGGBB: red, then green, then blue";
        EXPECT_GT(*std::max_element(by_column.begin(), by_column.end()), 1.1 * std::min(by_column[0], std::min(by_column[1], by_column[2])));
    }
    // A bright block on black: light around it in the CRT look, none in the plain picture.
    screen dark(320, 200, 0);
    for (int row = 90; row < 110; ++row)
        std::fill_n(dark.pixels.begin() + row * 320 + 150, 20, 1);
    const drawn_output glowing(dark.view(), 1920, 1440, true);
    const drawn_output plain(dark.view(), 1920, 1440, false);
    const int gx = glowing.picture.x + glowing.picture.w * 148 / 320, gy = glowing.picture.y + glowing.picture.h * 100 / 200;
    uint32_t glow = 0;
    for (int y = gy; y < gy + 8; ++y) {  // over a scanline and its gap
        glow = std::max(glow, glowing.at(gx, y) & 0xFF);
        EXPECT_EQ(plain.at(gx, y) & 0xFF, 0u);
    }
    EXPECT_GT(glow, 8u) << "two pixels beside the block";
}

TEST(crt, pixels_for_the_canvas_are_opaque)
{
    colour_map canvas{[](uint32_t rgb, const void*) { return canvas_colour(rgb); }, nullptr,
                      pixel_layout{0, 1, 2, 0xFF000000u}};
    const drawn_output out(screen(320, 200, 0).view(), 1920, 1440, true, canvas);
    for (int y = 0; y < out.picture.h; y += 7)
        for (int x = 0; x < out.picture.w; x += 5)
            ASSERT_EQ(out.at(out.picture.x + x, out.picture.y + y) >> 24, 0xFFu) << x << "," << y;
}
