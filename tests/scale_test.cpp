// The window's picture: where it goes in an output of any size, and the crisp-then-smooth
// scale, drawn in full or only where the screen changed.
#include "platform/machine/vga.h"
#include "platform/outputs/capture/video_formats.h"
#include "platform/picture/scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t untouched = 0xDEADBEEF;

// An output of w x h pixels inside guard pixels on every side, so that a write past any
// edge, wrapped into a neighbouring row or outside the buffer, shows.
struct guarded_output {
    static constexpr int pad = 4;
    int w, h, pitch_pixels;
    std::vector<uint32_t> buffer;
    guarded_output(int width, int height)
        : w(width), h(height), pitch_pixels(width + 2 * pad),
          buffer(static_cast<size_t>(pitch_pixels) * (height + 2 * pad), untouched)
    {
    }
    uint8_t* origin() { return reinterpret_cast<uint8_t*>(buffer.data() + pad * pitch_pixels + pad); }
    int pitch() const { return pitch_pixels * 4; }
    uint32_t at(int x, int y) const { return buffer[static_cast<size_t>(y + pad) * pitch_pixels + x + pad]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // The first guard pixel that was written to, or "" when none was.
    std::string written_guard() const
    {
        for (int y = -pad; y < h + pad; ++y)
            for (int x = -pad; x < w + pad; ++x)
                if (!inside(x, y) && at(x, y) != untouched)
                    return std::to_string(x) + "," + std::to_string(y);
        return "";
    }
};

struct test_screen {
    std::vector<uint8_t> pixels;
    uint8_t dac[768];
    uint32_t colours[256];
    uint8_t border = 5;
    test_screen(int w, int h, uint32_t seed) : pixels(static_cast<size_t>(w) * h), width(w), height(h)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i + seed) * 2654435761u >> 24);
        // A block of equal rows, as a mosaic has.
        for (int y = 41; y < 48; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * w, pixels.data() + 40 * static_cast<size_t>(w), w);
        for (int i = 0; i < 768; ++i)
            dac[i] = static_cast<uint8_t>((i * 7 + seed) % 64);
        update_colours();
    }
    void update_colours()
    {
        make_screen_colours(view(), colours);
    }
    vga_view view() const
    {
        return vga_view{width == 320 ? vga_mode::mode_320x200 : vga_mode::mode_640x480, width, height, pixels.data(),
                        dac, 0xFF, border};
    }
    int width, height;
};

// The scale as it is defined, pixel by pixel: across each source row, then down, each step
// blending two neighbours lane by lane as (a * (256 - w) + b * w) / 256.
uint32_t blend_lanes(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t out = 0;
    for (int lane = 0; lane < 32; lane += 8) {
        const uint32_t x = (a >> lane) & 0xFF, y = (b >> lane) & 0xFF;
        out |= ((x * (256 - w) + y * w) >> 8) << lane;
    }
    return out;
}

std::vector<uint32_t> reference_scale(const test_screen& s, int out_w, int out_h)
{
    const std::vector<scale_tap> columns = make_scale_taps(s.width, out_w), rows = make_scale_taps(s.height, out_h);
    std::vector<uint32_t> across(static_cast<size_t>(s.height) * out_w), out(static_cast<size_t>(out_w) * out_h);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < out_w; ++x) {
            const uint8_t* row = s.pixels.data() + static_cast<size_t>(y) * s.width;
            const scale_tap& t = columns[x];
            across[static_cast<size_t>(y) * out_w + x] = blend_lanes(s.colours[row[t.first]], s.colours[row[t.second]], t.weight);
        }
    for (int y = 0; y < out_h; ++y)
        for (int x = 0; x < out_w; ++x) {
            const scale_tap& t = rows[y];
            out[static_cast<size_t>(y) * out_w + x] =
                blend_lanes(across[static_cast<size_t>(t.first) * out_w + x], across[static_cast<size_t>(t.second) * out_w + x], t.weight);
        }
    return out;
}

bool contains(const screen_rect& outer, const screen_rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Every pixel of the output against what it must show: the picture as the reference scale
// has it, the border colour around it, and outside the border what was there before.
void expect_screen(const guarded_output& out, const test_screen& s, const std::string& size)
{
    screen_rect picture, frame;
    fit_screen(out.w, out.h, &picture, &frame);
    const std::vector<uint32_t> expected = reference_scale(s, picture.w, picture.h);
    int wrong = 0;
    for (int y = 0; y < out.h && wrong < 5; ++y)
        for (int x = 0; x < out.w && wrong < 5; ++x) {
            uint32_t want = untouched;
            if (contains(picture, {x, y, 1, 1}))
                want = expected[static_cast<size_t>(y - picture.y) * picture.w + x - picture.x];
            else if (contains(frame, {x, y, 1, 1}))
                want = s.colours[s.border];
            if (out.at(x, y) != want) {
                ADD_FAILURE() << size << ": pixel " << x << "," << y << " is " << std::hex << out.at(x, y)
                              << ", not " << want;
                ++wrong;
            }
        }
}

}  // namespace

// The taps, worked out by hand from the scale's geometry: the source is first enlarged k =
// out / in times (a whole number, at least 1) by repeating pixels, then sampled at the centre
// of each output pixel, (x + 0.5) * in * k / out - 0.5 on the enlarged image, clamped to it,
// between that position's two enlarged pixels with the weight of its fraction in 256ths.
// Where both are one source pixel the weight is 0, and the second does not count.
TEST(screen_scale, the_taps_sample_each_output_pixel_s_centre_on_the_whole_multiple_enlarged_source)
{
    const struct {
        int in, out, x;
        scale_tap tap;
    } cases[] = {
        // 4 to 6, k 1: centres at -0.17 (clamped to 0), 0.5, 1.17, 1.83, 2.5 and 3.17 (clamped to 3).
        {4, 6, 0, {0, 0, 0}},   {4, 6, 1, {0, 1, 128}}, {4, 6, 2, {1, 2, 42}},
        {4, 6, 3, {1, 2, 213}}, {4, 6, 4, {2, 3, 128}}, {4, 6, 5, {3, 3, 0}},
        // 3 to 7, k 2, six enlarged pixels: centres at 0 (clamped), 0.79, 1.64, 2.5, 3.36, 4.21, 5.07.
        {3, 7, 0, {0, 0, 0}},   {3, 7, 1, {0, 0, 0}},   {3, 7, 2, {0, 1, 164}}, {3, 7, 3, {1, 1, 0}},
        {3, 7, 4, {1, 2, 91}},  {3, 7, 5, {2, 2, 0}},   {3, 7, 6, {2, 2, 0}},
        // 320 to 921, the 960x720 window's picture, k 2: its first columns, its middle, its last.
        {320, 921, 0, {0, 0, 0}},       {320, 921, 1, {0, 0, 0}},   {320, 921, 2, {0, 1, 60}},
        {320, 921, 3, {0, 1, 238}},     {320, 921, 4, {1, 1, 0}},   {320, 921, 460, {159, 160, 128}},
        {320, 921, 920, {319, 319, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<scale_tap> taps = make_scale_taps(c.in, c.out);
        ASSERT_EQ(taps.size(), static_cast<size_t>(c.out));
        const scale_tap& t = taps[static_cast<size_t>(c.x)];
        const std::string where = std::to_string(c.in) + " to " + std::to_string(c.out) + ", x " + std::to_string(c.x);
        EXPECT_EQ(t.first, c.tap.first) << where;
        EXPECT_EQ(t.weight, c.tap.weight) << where;
        if (c.tap.weight != 0) {
            EXPECT_EQ(t.second, c.tap.second) << where;
        }
    }
    // A whole multiple repeats each pixel, with nothing blended.
    const std::vector<scale_tap> triple = make_scale_taps(320, 960);
    for (int x = 0; x < 960; ++x) {
        EXPECT_EQ(triple[static_cast<size_t>(x)].first, x / 3) << x;
        EXPECT_EQ(triple[static_cast<size_t>(x)].weight, 0) << x;
    }
}

TEST(screen_fit, the_window_and_the_video_keep_their_places)
{
    const struct {
        int w, h;
        screen_rect picture, frame;
    } cases[] = {
        {960, 720, {19, 15, 921, 690}, {5, 1, 949, 718}},
        {320, 240, {6, 5, 307, 230}, {2, 1, 315, 238}},
        {1920, 1080, {269, 22, 1382, 1036}, {248, 1, 1424, 1078}},
    };
    for (const auto& c : cases) {
        screen_rect picture, frame;
        fit_screen(c.w, c.h, &picture, &frame);
        EXPECT_EQ(std::memcmp(&picture, &c.picture, sizeof picture), 0) << c.w << "x" << c.h;
        EXPECT_EQ(std::memcmp(&frame, &c.frame, sizeof frame), 0) << c.w << "x" << c.h;
    }
}

// The output sizes a window can be given, from 1x1 up, with the edges of the fit.
class screen_size : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    int w() const { return GetParam().first; }
    int h() const { return GetParam().second; }
};

INSTANTIATE_TEST_SUITE_P(sizes, screen_size,
                         ::testing::Values(std::pair{1, 1}, std::pair{1, 1000}, std::pair{1000, 1}, std::pair{4, 3},
                                           std::pair{6, 5}, std::pair{27, 20}, std::pair{30, 400}, std::pair{960, 5},
                                           std::pair{66, 50}, std::pair{961, 721}, std::pair{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST_P(screen_size, the_picture_and_its_border_lie_inside_the_output_at_4_to_3)
{
    screen_rect picture, frame;
    fit_screen(w(), h(), &picture, &frame);
    EXPECT_TRUE(contains({0, 0, w(), h()}, frame));
    if (picture.w == 0) {
        // Too small for a 4x3 picture inside its border: the border covers the output.
        EXPECT_TRUE(w() < 6 || h() < 5);
        EXPECT_EQ(frame.w * frame.h, w() * h());
        return;
    }
    EXPECT_GE(picture.w, 4);
    EXPECT_EQ(picture.h, picture.w * 3 / 4);
    const int b = std::max(1, picture.w / 64);
    EXPECT_EQ(frame.x, picture.x - b);
    EXPECT_EQ(frame.y, picture.y - b);
    EXPECT_EQ(frame.w, picture.w + 2 * b);
    EXPECT_EQ(frame.h, picture.h + 2 * b);
}

TEST_P(screen_size, the_output_gets_the_border_and_the_scaled_picture_and_nothing_outside_it)
{
    for (const auto& mode : {std::pair{320, 200}, std::pair{640, 480}}) {
        const test_screen s(mode.first, mode.second, 3);
        guarded_output out(w(), h());
        scale_plan plan;
        render_screen(s.view(), plan, s.colours, out.origin(), out.w, out.h, out.pitch());
        EXPECT_EQ(out.written_guard(), "") << "from " << mode.first << "x" << mode.second;
        expect_screen(out, s, std::to_string(mode.first));
    }
}

TEST(screen_render, a_redraw_in_place_draws_only_what_changed_and_ends_as_a_full_draw_would)
{
    struct change {
        const char* name;
        void (*apply)(test_screen&, guarded_output&, scale_plan&);
        bool draws;
    };
    const change changes[] = {
        {"nothing", [](test_screen&, guarded_output&, scale_plan&) {}, false},
        {"two rows", [](test_screen& s, guarded_output&, scale_plan&) { s.pixels[10 * 320 + 7] ^= 1; s.pixels[199 * 320] ^= 1; }, true},
        {"a row made like the one above", [](test_screen& s, guarded_output&, scale_plan&) {
             std::memcpy(s.pixels.data() + 100 * 320, s.pixels.data() + 99 * 320, 320);
         }, true},
        {"the first of equal rows", [](test_screen& s, guarded_output&, scale_plan&) { s.pixels[40 * 320 + 3] ^= 1; }, true},
        {"one colour", [](test_screen& s, guarded_output&, scale_plan&) { s.dac[3 * 77 + 1] ^= 1; s.update_colours(); }, true},
        {"the border", [](test_screen& s, guarded_output&, scale_plan&) { s.border = 6; }, true},
        {"the output, forgotten", [](test_screen&, guarded_output& out, scale_plan& plan) {
             std::fill(out.buffer.begin(), out.buffer.end(), untouched);
             forget_drawn(plan);
         }, true},
    };
    // Enlarged three times (every source row has an output row of its own), by less than two
    // (most rows blend) and made smaller (some source rows show in no output row).
    for (const auto& size : {std::pair{960, 720}, std::pair{400, 300}, std::pair{200, 150}}) {
        test_screen s(320, 200, 1);
        guarded_output out(size.first, size.second);
        scale_plan plan;
        render_screen(s.view(), plan, s.colours, out.origin(), out.w, out.h, out.pitch());
        for (const change& c : changes) {
            c.apply(s, out, plan);
            const drawn_rows band = render_screen(s.view(), plan, s.colours, out.origin(), out.w, out.h, out.pitch());
            EXPECT_EQ(band.count > 0, c.draws) << c.name << " at " << size.first;
            guarded_output fresh(size.first, size.second);
            scale_plan fresh_plan;
            render_screen(s.view(), fresh_plan, s.colours, fresh.origin(), fresh.w, fresh.h, fresh.pitch());
            EXPECT_TRUE(out.buffer == fresh.buffer) << c.name << " at " << size.first;
        }
    }
}

TEST(screen_render, a_changed_row_redraws_the_output_rows_that_blend_it)
{
    test_screen s(320, 200, 1);
    guarded_output out(960, 720);
    scale_plan plan;
    render_screen(s.view(), plan, s.colours, out.origin(), out.w, out.h, out.pitch());
    s.pixels[100 * 320 + 50] ^= 0x10;
    const drawn_rows band = render_screen(s.view(), plan, s.colours, out.origin(), out.w, out.h, out.pitch());
    // Source row 100 reaches the output rows whose taps name it, and no others.
    screen_rect picture, frame;
    fit_screen(960, 720, &picture, &frame);
    int first = -1, last = -1;
    const std::vector<scale_tap> rows = make_scale_taps(200, picture.h);
    for (int y = 0; y < picture.h; ++y)
        if (rows[y].first == 100 || (rows[y].weight != 0 && rows[y].second == 100)) {
            first = first < 0 ? y : first;
            last = y;
        }
    EXPECT_EQ(band.first, picture.y + first);
    EXPECT_EQ(band.count, last - first + 1);
}

TEST(video_bytes, pixels_go_out_as_blue_green_red_and_0)
{
    const uint32_t pixels[2] = {0x00112233, 0x00A0B0C0};
    std::vector<uint8_t> scratch;
    const uint8_t* bytes = pack_bgr0(pixels, 2, scratch);
    const uint8_t expected[8] = {0x33, 0x22, 0x11, 0, 0xC0, 0xB0, 0xA0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

TEST(video_bytes, yuv_frames_carry_bt601_limited_range_and_the_mean_of_each_2x2_block_in_chroma)
{
    const struct {
        uint32_t rgb, yuv;
    } colours[] = {{0x000000, 0x108080}, {0xFFFFFF, 0xEB8080}, {0xFF0000, 0x515AF0},
                   {0x00FF00, 0x913622}, {0x0000FF, 0x29F06E}};
    for (const auto& c : colours)
        EXPECT_EQ(yuv_colour(c.rgb), c.yuv) << std::hex << c.rgb;
    // Two rows of four pixels: Y as they are; U and V from the 2x2 blocks, rounded.
    const uint32_t pixels[8] = {0x100000, 0x200102, 0x300000, 0x400000, 0x500000, 0x600001, 0x700A00, 0x800B0B};
    uint8_t yuv[12] = {};
    split_yuv420p(pixels, 4, 2, 0, 2, yuv);
    const uint8_t expected[12] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0, 5, 1, 3};
    EXPECT_EQ(std::memcmp(yuv, expected, sizeof yuv), 0);
}
