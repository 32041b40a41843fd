// The show's timeline: when each part begins against the capture tool's run, the parts' plain
// names against the README, and the bar's drawing.
#include "core/part_names.h"
#include "platform/machine/vga_view.h"
#include "platform/picture/timeline_bar.h"
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The show's time in ms at which each logged part began and at which the show ended, from the
// log's frames and mode changes: a mode change keeps the next retrace's time and its period
// applies from there, as the card does.
std::vector<int64_t> times_of_parts(const capture_run& run, int64_t* end_ms)
{
    int64_t base_index = 0, base_time = 0, period = vga_clocks_320x200;
    auto time_of = [&](int64_t k) { return base_time + vga_clocks_to_ns((k - base_index) * period); };
    std::vector<int64_t> starts;
    for (const log_event& e : run.events) {
        if (e.event == "mode") {
            base_time = time_of(e.frame + 1);
            base_index = e.frame + 1;
            period = e.number("mode") == 2 ? vga_clocks_640x480 : vga_clocks_320x200;
        } else if (e.event == "part") {
            starts.push_back(time_of(e.frame) / 1000000);
        } else if (e.event == "exit") {
            *end_ms = time_of(e.frame) / 1000000;
        }
    }
    return starts;
}

}  // namespace

TEST(timeline, each_part_begins_and_the_show_ends_when_the_capture_tool_s_run_has_them)
{
    for (const bool with_title : {true, false}) {
        SCOPED_TRACE(with_title ? "demo" : "demo-vga");
        const capture_run run = run_capture(with_title ? std::vector<std::string>{} : std::vector<std::string>{"--no-title"});
        ASSERT_EQ(run.status, 0) << run.errors;
        int64_t end_ms = -1;
        const std::vector<int64_t> starts = times_of_parts(run, &end_ms);
        const show_timeline& timeline = find_show_timeline(with_title);
        const int first = with_title ? 0 : 1;
        ASSERT_EQ(starts.size(), static_cast<size_t>(part_count - first));
        for (int i = first; i < part_count; ++i)
            EXPECT_EQ(timeline.part_start_ms[i], starts[static_cast<size_t>(i - first)]) << part_names[i];
        EXPECT_EQ(timeline.length_ms, end_ms);
    }
}

TEST(timeline, the_plain_names_are_those_of_the_readme_s_contact_sheet_in_its_order)
{
    std::ifstream in(README_PATH);
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    for (char& c : readme)
        if (c == '\n')
            c = ' ';
    const size_t sheet = readme.find("Left to right, top to bottom: ");
    ASSERT_NE(sheet, std::string::npos);
    size_t at = sheet;
    for (int i = 0; i < part_count; ++i) {
        const size_t found = readme.find(part_plain_names[i], at);
        EXPECT_NE(found, std::string::npos) << part_plain_names[i];
        if (found != std::string::npos)
            at = found + 1;
    }
    EXPECT_LT(at - sheet, 700u) << "a name was found past the contact sheet's sentence";
}

namespace {

const char* const three_names[] = {"the first", "the second", "the third"};
const int64_t three_starts[] = {0, 40000, 90000};
const timeline_parts three{three_names, three_starts, 3, 120000};

uint32_t pixel(const status_image& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.w + x]; }

}  // namespace

TEST(timeline_bar, names_the_part_running_and_the_time_within_the_show)
{
    struct asked {
        int64_t now;
        int part;
        const char* time;
    };
    const asked cases[] = {
        {-5, -1, "00:00 / 02:00"}, {0, 0, "00:00 / 02:00"},     {39999, 0, "00:39 / 02:00"},
        {40000, 1, "00:40 / 02:00"}, {119999, 2, "01:59 / 02:00"}, {500000, 2, "02:00 / 02:00"},
    };
    for (const asked& a : cases) {
        SCOPED_TRACE(a.now);
        EXPECT_EQ(find_timeline_part(three, a.now), a.part);
        char text[32];
        format_timeline_time(three, a.now, text, sizeof text);
        EXPECT_STREQ(text, a.time);
    }
    // demo-vga's show has no title picture: its entry never counts.
    const int64_t without_first[] = {-1, 0, 5000};
    EXPECT_EQ(find_timeline_part(timeline_parts{three_names, without_first, 3, 9000}, 100), 1);
}

TEST(timeline_bar, lies_along_the_picture_s_foot_with_the_time_gone_and_a_mark_at_each_later_part)
{
    const screen_rect picture{15, 15, 960, 720};  // 2 output pixels a dot
    status_image image;
    render_timeline_bar(three, 60000, picture, &image);
    ASSERT_GT(image.w, 0);
    EXPECT_EQ(image.x, picture.x + 16);
    EXPECT_EQ(image.w, picture.w - 32);
    EXPECT_EQ(image.y + image.h, picture.y + picture.h - 16);
    EXPECT_LT(image.h, picture.h / 10) << "a thin bar";
    // A row of the track: gone (light) before the head, to come (dark grey) after it, the
    // parts' starts marked in amber, the show's start unmarked.
    const int track_x = 8, track_w = image.w - 16;
    int row = -1;
    for (int y = image.h - 1; y >= 0 && row < 0; --y)  // from below: the letters above are as light
        if (pixel(image, track_x + 1, y) == 0xFFE8E8E8)
            row = y;
    ASSERT_GE(row, 0);
    auto x_of = [&](int64_t t) { return track_x + static_cast<int>(t * (track_w - 1) / 120000); };
    EXPECT_EQ(pixel(image, x_of(20000), row), 0xFFE8E8E8u);
    EXPECT_EQ(pixel(image, x_of(100000), row), 0xFF585858u);
    EXPECT_EQ(pixel(image, x_of(40000), row), 0xFFFFB030u);
    EXPECT_EQ(pixel(image, x_of(90000), row), 0xFFFFB030u);
    EXPECT_EQ(pixel(image, x_of(60000) + 1, row), 0xFFFFFFFFu) << "the head";
    // The outline that keeps the panel seen on black.
    EXPECT_EQ(pixel(image, 0, image.h / 2) >> 24, 0x70u);

    render_timeline_bar(timeline_parts{three_names, three_starts, 3, 0}, 0, picture, &image);
    EXPECT_EQ(image.w, 0) << "a show without length";
    render_timeline_bar(three, 0, screen_rect{0, 0, 20, 15}, &image);
    EXPECT_EQ(image.w, 0) << "a picture too small for it";
}
