// The picture drawn in bands on the window's threads is the picture drawn in one piece, byte
// for byte: the plain scale (whole, and again where only some rows changed) and the CRT look,
// at sizes where the bands meet on rows that blend, repeat or are scaled away; and the rows
// the bands report as they finish, for the display, cover what was drawn.
#include "platform/machine/vga.h"
#include "platform/picture/compose.h"
#include "platform/picture/row_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct test_screen {
    std::vector<uint8_t> pixels;
    uint8_t dac[768];
    int w, h;
    test_screen(int width, int height) : pixels(static_cast<size_t>(width) * height), w(width), h(height)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        // Equal rows across where bands of two, three and four parts meet, and a bright block
        // for the glow.
        for (int y = h / 2 - 2; y < h / 2 + 3; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * w, pixels.data() + (h / 2 - 3) * static_cast<size_t>(w), w);
        for (int y = h / 4 - 1; y <= h / 4 + 1; ++y)
            std::memset(pixels.data() + static_cast<size_t>(y) * w + w / 4, 255, w / 2);
        for (int i = 0; i < 768; ++i)
            dac[i] = static_cast<uint8_t>(i * 7 % 64);
        for (int c = 0; c < 3; ++c)
            dac[255 * 3 + c] = 63;
    }
    vga_view view() const
    {
        return vga_view{h == 480 ? vga_mode::mode_640x480 : vga_mode::mode_320x200, w, h, pixels.data(), dac, 0xFF, 3};
    }
};

// The rows the parts report as they finish: each once, in order from the top.
struct reported_rows {
    std::vector<std::pair<int, int>> bands;
    static void take(void* context, int first, int count)
    {
        static_cast<reported_rows*>(context)->bands.push_back({first, count});
    }
};

struct drawing {
    compose_plan plan;
    std::vector<uint32_t> out;
    int w, h;
    reported_rows reported;
    drawing(int width, int height, int parts, bool report = false)
        : out(static_cast<size_t>(width) * height, 0xDEADBEEF), w(width), h(height)
    {
        plan.scale.parts = plan.crt.parts = parts;
        if (report)
            plan.scale.on_rows = plan.crt.on_rows = rows_drawn_hook{reported_rows::take, &reported};
    }
    // Whether the rows reported, from the picture's top, lie in order, apart, and cover the
    // picture rows of `band`.
    bool reported_cover(const drawn_rows& band) const
    {
        screen_rect picture, frame;
        fit_screen(w, h, &picture, &frame);
        int next = 0, first = -1, last = -1;
        for (const auto& [from, count] : reported.bands) {
            if (from < next || count <= 0)
                return false;
            next = from + count;
            first = first < 0 ? from : first;
            last = from + count - 1;
        }
        const int band_first = std::max(band.first, picture.y) - picture.y;
        const int band_last = std::min(band.first + band.count, picture.y + picture.h) - 1 - picture.y;
        return band_last < band_first || (first <= band_first && last >= band_last);
    }
    drawn_rows draw(const test_screen& s, bool crt)
    {
        return draw_shown(shown_picture{s.view(), vga_view{}, 0, crt}, colour_map{}, plan,
                          reinterpret_cast<uint8_t*>(out.data()), w, h, w * 4);
    }
};

}  // namespace

TEST(row_threads, bands_drawn_at_once_make_the_picture_drawn_in_one_piece)
{
    start_row_threads(most_row_parts);
    struct size {
        int src_w, src_h, w, h;
    };
    // Rows enlarged by whole multiples, by a little more than one (most rows blend), made
    // smaller (some source rows show in no output row), and the CRT look's sizes with lines and
    // with lines too fine to draw.
    const size sizes[] = {{320, 200, 960, 720}, {320, 200, 401, 301}, {320, 200, 200, 150},  {320, 200, 1111, 833},
                          {640, 480, 1920, 1440}, {640, 480, 1000, 780}, {320, 200, 2000, 1500}};
    for (const size& z : sizes) {
        for (const bool crt : {false, true}) {
            test_screen s(z.src_w, z.src_h);
            drawing whole(z.w, z.h, 1);
            whole.draw(s, crt);
            for (const int parts : {2, 3, 4, most_row_parts}) {
                const std::string where = std::to_string(z.w) + "x" + std::to_string(z.h) + " from " +
                                          std::to_string(z.src_w) + (crt ? " with the CRT look" : "") + " in " +
                                          std::to_string(parts) + " parts";
                test_screen t(z.src_w, z.src_h);
                drawing banded(z.w, z.h, parts, parts % 2 == 0);
                const drawn_rows first_rows = banded.draw(t, crt);
                EXPECT_TRUE(banded.out == whole.out) << where;
                if (parts % 2 == 0) {
                    EXPECT_TRUE(banded.reported_cover(first_rows)) << where;
                    banded.reported.bands.clear();
                }
                // Rows changed on both sides of where the bands meet, and one made like the row above.
                drawing again(z.w, z.h, 1);
                again.draw(t, crt);
                for (const int y : {z.src_h / 2 - 1, z.src_h / 2 + 3, z.src_h / 3, z.src_h / 3 + 1, z.src_h - 1})
                    t.pixels[static_cast<size_t>(y) * z.src_w + 7] ^= 0x21;
                std::memcpy(t.pixels.data() + static_cast<size_t>(z.src_h / 4 + 2) * z.src_w,
                            t.pixels.data() + static_cast<size_t>(z.src_h / 4 + 1) * z.src_w, z.src_w);
                const drawn_rows banded_rows = banded.draw(t, crt);
                const drawn_rows whole_rows = again.draw(t, crt);
                EXPECT_TRUE(banded.out == again.out) << where << ", some rows changed";
                if (parts % 2 == 0)
                    EXPECT_TRUE(banded.reported_cover(banded_rows)) << where << ", some rows changed";
                EXPECT_EQ(banded_rows.first, whole_rows.first) << where;
                EXPECT_EQ(banded_rows.count, whole_rows.count) << where;
            }
        }
    }
}

TEST(row_threads, every_part_runs_once_and_a_job_inside_a_job_runs_where_it_is)
{
    start_row_threads(most_row_parts);
    struct tally {
        int runs[8] = {};
        int inner[8][8] = {};
    } t;
    run_row_parts(8, [](void* context, int part) {
        auto& t = *static_cast<tally*>(context);
        ++t.runs[part];
        struct inner_context {
            tally* t;
            int outer;
        } inner{&t, part};
        run_row_parts(8, [](void* c, int p) {
            auto& i = *static_cast<inner_context*>(c);
            ++i.t->inner[i.outer][p];
        }, &inner);
    }, &t);
    for (int part = 0; part < 8; ++part) {
        EXPECT_EQ(t.runs[part], 1) << part;
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(t.inner[part][p], 1) << part << " " << p;
    }
}

TEST(row_threads, parts_are_passed_on_in_order_each_once_its_work_is_done)
{
    start_row_threads(most_row_parts);
    for (const int parts : {1, 2, 5, most_row_parts, most_row_parts + 1}) {
        struct order {
            std::atomic<int> worked[most_row_parts + 1] = {};
            std::vector<int> passed;
            bool worked_first = true;
        } o;
        run_row_parts_in_order(
            parts, [](void* c, int part) { ++static_cast<order*>(c)->worked[part]; }, &o,
            [](void* c, int part) {
                auto& o = *static_cast<order*>(c);
                o.worked_first = o.worked_first && o.worked[part] == 1;
                o.passed.push_back(part);
            },
            &o);
        std::vector<int> all(static_cast<size_t>(parts));
        for (int p = 0; p < parts; ++p)
            all[p] = p;
        EXPECT_EQ(o.passed, all) << parts << " parts";
        EXPECT_TRUE(o.worked_first) << parts << " parts";
        for (int p = 0; p < parts; ++p)
            EXPECT_EQ(o.worked[p], 1) << parts << " parts, part " << p;
    }
}
