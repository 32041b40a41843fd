// The picture parts as the viewer sees them: their frames through the capture tool, compared
// with what the committed pictures and the show's kernels give. Every part here sets its mode
// at retrace 0 of its run, so frame numbers count from its set-up.
#include "picture_parts_support.h"

#include "core/blit.h"
#include "core/kernels.h"
#include "parts/credits_scroller.h"
#include "parts/final_blur.h"
#include "parts/picture_morph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pixels = std::vector<uint8_t>;

capture_run run_part_frames(const std::string& part, const std::string& frames, std::vector<std::string> extra = {})
{
    extra.insert(extra.begin(), {"--frames", frames});
    capture_run run = run_part(part, extra);
    EXPECT_EQ(set_up_frame(run), 0);
    return run;
}

pixels rows_of(const pixels& image, int first, int count)
{
    return pixels(image.begin() + first * frame_width, image.begin() + (first + count) * frame_width);
}

}  // namespace

TEST(picture_frames, faded_in_pictures_are_on_the_screen_from_the_first_fade_step)
{
    struct faded {
        const char* part;
        const char* file;
        int pixel_count;
        bool from_white;
        int64_t faded_out;   // the frame whose palette is all black again, -1: no fade-out
    };
    const faded cases[] = {
        {"title_picture", "data/title.pcx", hires_pixels, false, 507},
        {"logo_slide", "parts/logo.pcx", frame_pixels, true, 387},
        {"picture_fade_in", "data/caption.pcx", frame_pixels, false, 379},
        {"picture_morph", "data/portrait1.pcx", frame_pixels, false, 1179},
        {"final_blur", "parts/end_caption.pcx", frame_pixels, false, -1},
    };
    for (const faded& c : cases) {
        SCOPED_TRACE(c.part);
        const picture_file pic = decode_picture_file(c.file, c.pixel_count);
        const std::string faded_out = c.faded_out < 0 ? "" : "," + std::to_string(c.faded_out);
        const capture_run run = run_part_frames(c.part, "0,125" + faded_out);
        // The first frame shows the whole picture in the fade's first step: never in the mode's
        // default palette, and from black at most level 1 (from white at least 62).
        const frame_image first = read_frame(run, 0);
        EXPECT_EQ(first.width * first.height, c.pixel_count);
        EXPECT_TRUE(same_pixels(first.pixels, pic.pixels));
        const pixels first_dac = dac_palette(first);
        for (int i = 0; i < palette_bytes; ++i) {
            const int expected = c.from_white ? std::max<int>(pic.palette[i], 62) : std::min<int>(pic.palette[i], 1);
            ASSERT_EQ(first_dac[i], expected) << "component " << i;
        }
        EXPECT_EQ(dac_palette(read_frame(run, 125)), pic.palette) << "the fade ends on the picture's colours";
        if (c.faded_out >= 0) {
            EXPECT_EQ(dac_palette(read_frame(run, c.faded_out)), pixels(palette_bytes, 0));
        }
    }
}

TEST(picture_frames, logo_sweep_adds_the_spot_and_leaves_the_picture_as_decoded)
{
    const picture_file logo = decode_picture_file("parts/logo.pcx");
    const capture_run run = run_part_frames("logo_slide", "126-262");
    EXPECT_TRUE(same_pixels(read_frame(run, 126).pixels, logo.pixels)) << "before the sweep";
    // Frame 127 + k shows the spot added at column 2k of rows 88..167 onto the plain picture:
    // each subtraction restored the buffer exactly.
    for (int k = 0; k < 136; ++k) {
        pixels expected = logo.pixels;
        for (int i = 0; i < 80; ++i)
            for (int j = 0; j < 80; ++j)
                expected[(88 + i) * frame_width + 2 * k + j] += logo.pixels[i * frame_width + j];
        ASSERT_TRUE(same_pixels(read_frame(run, 127 + k).pixels, expected)) << "sweep frame " << k;
    }
    // Where the disc lies on screen: the pixels it raised by 8.
    auto disc_columns = [&](int64_t n, int* top, int* bottom) {
        const frame_image frame = read_frame(run, n);
        std::vector<bool> columns(frame_width, false);
        *top = frame_height;
        *bottom = -1;
        for (int p = 0; p < frame_pixels; ++p)
            if (static_cast<uint8_t>(frame.pixels[p] - logo.pixels[p]) == 8) {
                columns[p % frame_width] = true;
                *top = std::min(*top, p / frame_width);
                *bottom = std::max(*bottom, p / frame_width);
            }
        return columns;
    };
    int top = 0, bottom = 0;
    const std::vector<bool> first = disc_columns(127, &top, &bottom);
    for (int x = 0; x < frame_width; ++x)
        EXPECT_EQ(first[x], x >= 33 && x <= 79) << "first frame, column " << x;
    EXPECT_EQ(top, 89);
    EXPECT_EQ(bottom, 135);
    // The last frame: left edge at 303, the rest wrapped onto columns 0..29 one row lower.
    const std::vector<bool> last = disc_columns(262, &top, &bottom);
    for (int x = 0; x < frame_width; ++x)
        EXPECT_EQ(last[x], x >= 303 || x <= 29) << "last frame, column " << x;
}

TEST(picture_frames, smear_stamps_when_the_row_reaches_a_multiple_of_16)
{
    const picture_file caption = decode_picture_file("data/smear_caption.pcx");
    const capture_run run = run_part_frames("picture_smear", "all");
    // Each frame is the last one again (the loop spins while the row is a multiple of 16),
    // one pass over it, or one pass over it with the caption stamped on first.
    pixels last(frame_pixels, 0);
    std::vector<int64_t> stamps;
    bool spun = false;
    int64_t n = 0;
    for (; frame_exists(run, n); ++n) {
        const frame_image frame = read_frame(run, n);
        for (int p = 0; p < frame_pixels; ++p) {
            const int x = p % frame_width, y = p / frame_width;
            if (y >= 198 || x == 0 || x == 319) {
                ASSERT_EQ(frame.pixels[p], caption.pixels[p]) << "edge pixel " << x << "," << y << " of frame " << n;
            }
        }
        if (frame.pixels == last) {
            spun = true;
            continue;
        }
        pixels smeared = last;
        rise_and_average(smeared.data());
        pixels stamped = last;
        blit_transparent(0, 0, 319, 199, 0, 0, caption.pixels.data(), stamped.data());
        rise_and_average(stamped.data());
        if (frame.pixels == stamped) {
            stamps.push_back(n);
            spun = false;
        } else {
            ASSERT_TRUE(same_pixels(frame.pixels, smeared)) << "frame " << n << " is neither a pass nor a stamp";
            EXPECT_FALSE(spun) << "frame " << n << ": a pause that did not end in a stamp";
        }
        last = frame.pixels;
    }
    EXPECT_EQ(n, 718) << "the part lasts one sync window";
    // Started on row 0, nothing shows until row 1; then a stamp every 16 rows of 40 ms
    // (44.86 retraces), 16 in the four positions of the window.
    ASSERT_EQ(stamps.size(), 16u);
    EXPECT_EQ(stamps[0], 3);
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_GE(stamps[i] - stamps[i - 1], 44) << "stamp " << i;
        EXPECT_LE(stamps[i] - stamps[i - 1], 45) << "stamp " << i;
    }
    EXPECT_EQ(dac_palette(read_frame(run, 3)), caption.palette);
}

TEST(picture_frames, dissolve_follows_the_random_positions_column_first)
{
    const picture_file pic = decode_picture_file("data/dissolve.pcx");
    const capture_run run = run_part_frames("random_dissolve", "0,1,95,96,223,224,319");
    // The show's generator from its start state, as in a run where nothing drew before.
    uint32_t state = 1;
    auto draw = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    auto position = [&] {
        const int x = draw() % frame_width;
        const int y = draw() % frame_height;
        return y * frame_width + x;
    };
    // Frame j of a pass is shown after the writes that reach its share of the 96 retraces.
    constexpr uint32_t writes = 524288;
    auto writes_by_frame = [](uint32_t j) { return ((j + 1) * writes + 95) / 96; };

    pixels screen(frame_pixels, 0);
    uint32_t done = 0;
    auto dissolve_until = [&](uint32_t count, bool in) {
        for (; done < count; ++done) {
            const int p = position();
            if (done == 0 && in) {
                EXPECT_EQ(p, 158 * frame_width + 198) << "the first position is column 198, row 158";
            }
            screen[p] = in ? pic.pixels[p] : 0;
        }
    };
    for (const uint32_t j : {0u, 1u, 95u}) {
        dissolve_until(writes_by_frame(j), true);
        EXPECT_TRUE(same_pixels(read_frame(run, j).pixels, screen)) << "dissolve-in frame " << j;
    }
    EXPECT_EQ(done, writes);
    EXPECT_EQ(dac_palette(read_frame(run, 0)), pic.palette);
    // The full copy fills what the draws missed, and stays for the hold.
    EXPECT_TRUE(same_pixels(read_frame(run, 96).pixels, pic.pixels));
    EXPECT_TRUE(same_pixels(read_frame(run, 223).pixels, pic.pixels));
    screen = pic.pixels;
    done = 0;
    for (const uint32_t j : {0u, 95u}) {
        dissolve_until(writes_by_frame(j), false);
        EXPECT_TRUE(same_pixels(read_frame(run, 224 + j).pixels, screen)) << "dissolve-out frame " << j;
    }
}

TEST(picture_frames, flash_cycles_three_negative_three_positive_then_four_and_three)
{
    const picture_file poster = decode_picture_file("data/flash_poster.pcx");
    const capture_run run = run_part_frames("flashing_picture", "0-40");
    const std::vector<log_event> borders = run.all("border");
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].number("colour"), 1);
    EXPECT_EQ(run.first("window_open").frame, 0);
    for (int n = 0; n <= 40; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const frame_image frame = read_frame(run, n);
        EXPECT_TRUE(same_pixels(frame.pixels, poster.pixels));
        const pixels dac = dac_palette(frame);
        // Frame 0 is the loader's palette; from frame 1 on c = n mod 7 picks the phase.
        const bool positive = n == 0 || n % 7 >= 4;
        EXPECT_EQ(dac[0], positive ? 0 : 63);
        EXPECT_EQ(dac[255 * 3], positive ? 63 : 0);
        // Only entries 0 and 255 change; entry 1, the border, stays black.
        EXPECT_TRUE(std::equal(dac.begin() + 3, dac.begin() + 255 * 3, poster.palette.begin() + 3));
        EXPECT_EQ(dac[3] + dac[4] + dac[5], 0);
    }
}

TEST(picture_frames, roll_down_brings_the_picture_in_four_rows_a_frame)
{
    const picture_file pic = decode_picture_file("parts/reveal.pcx");
    const capture_run run = run_part_frames("roll_down_reveal", "0-51,179,180");
    EXPECT_TRUE(same_pixels(read_frame(run, 0).pixels, pixels(frame_pixels, 0))) << "black before the roll-down";
    EXPECT_EQ(dac_palette(read_frame(run, 0)), pic.palette);
    // Frame j shows picture rows 199 - k .. 198 on screen rows 0 .. k - 1, k = 4j - 2, and 0
    // below: row 199 never shows before the final placement.
    for (int j = 1; j <= 50; ++j) {
        const int k = 4 * j - 2;
        pixels expected(frame_pixels, 0);
        std::copy_n(pic.pixels.begin() + (199 - k) * frame_width, k * frame_width, expected.begin());
        ASSERT_TRUE(same_pixels(read_frame(run, j).pixels, expected)) << "roll-down frame " << j;
    }
    EXPECT_TRUE(same_pixels(read_frame(run, 51).pixels, pic.pixels)) << "placed whole";
    EXPECT_TRUE(same_pixels(read_frame(run, 179).pixels, pic.pixels)) << "held";
    // The fade's first step turns everything near-white at once.
    EXPECT_EQ(dac_palette(read_frame(run, 180)), pixels(palette_bytes, 62));
}

TEST(picture_frames, morph_stages_end_on_their_targets_and_the_blur_follows)
{
    const picture_file p[4] = {decode_picture_file("data/portrait1.pcx"), decode_picture_file("data/portrait2.pcx"),
                               decode_picture_file("data/portrait3.pcx"), decode_picture_file("data/portrait4.pcx")};
    const capture_run run = run_part_frames("picture_morph", "254-256,354,509,510,765,766,1021-1023,1054");
    // After n steps from s toward t a pixel is s moved by at most n toward t.
    auto morphed = [](const pixels& s, const pixels& t, int n) {
        pixels out(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<uint8_t>(s[i] + std::clamp(t[i] - s[i], -n, n));
        return out;
    };
    EXPECT_TRUE(same_pixels(read_frame(run, 254).pixels, p[0].pixels)) << "held";
    struct step {
        int64_t frame;
        int stage, n;
    };
    // Stage s starts after frame 254 + 256 s; the last two steps of a stage both show its target.
    for (const step& s : {step{255, 0, 1}, step{256, 0, 2}, step{354, 0, 100}, step{509, 0, 255}, step{510, 0, 256},
                          step{765, 1, 255}, step{766, 1, 256}, step{1021, 2, 255}, step{1022, 2, 256}}) {
        EXPECT_TRUE(same_pixels(read_frame(run, s.frame).pixels, morphed(p[s.stage].pixels, p[s.stage + 1].pixels, s.n)))
            << "frame " << s.frame;
    }
    // One downward blur pass a frame, 32 of them, on picture 4.
    pixels blurred = p[3].pixels;
    blurred.resize(frame_allocation);
    blur_downward(blurred.data());
    blurred.resize(frame_pixels);
    EXPECT_TRUE(same_pixels(read_frame(run, 1023).pixels, blurred));
    blurred.resize(frame_allocation);
    for (int i = 1; i < 32; ++i)
        blur_downward(blurred.data());
    blurred.resize(frame_pixels);
    const frame_image last = read_frame(run, 1054);
    EXPECT_TRUE(same_pixels(last.pixels, blurred));
    for (int p4 = 0; p4 < frame_pixels; ++p4) {
        const int x = p4 % frame_width, y = p4 / frame_width;
        if (y <= 1 || x == 0 || x == 319) {
            ASSERT_EQ(last.pixels[p4], p[3].pixels[p4]) << "edge pixel " << x << "," << y;
        }
    }
}

TEST(picture_frames, credits_lines_rise_one_row_a_retrace_in_either_case)
{
    const picture_file font = decode_picture_file("data/font.pcx");
    const capture_run run = run_part_frames("credits_scroller", "all");
    // A line as the font draws it: character i at columns 38 + 8i, letters of either case
    // from the same cell, nothing for anything else.
    auto rendered = [&](int line) {
        pixels out(16 * frame_width, 0);
        for (int i = 0; i < 31; ++i) {
            const char c = credits_text[line][i];
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower < 'a' || lower > 'z')
                continue;
            const int cell = lower - 'a';
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 8; ++x)
                    out[y * frame_width + 38 + 8 * i + x] = font.pixels[y * frame_width + 8 * cell + x];
        }
        return out;
    };
    const pixels empty_row(frame_width, 0);
    // Line n is drawn before its 18 steps, which show at frames 18n + 1 .. 18n + 18; its top
    // reaches screen row 183 in its 16th step and the whole line is in view 15 steps later.
    // Lines 7 (lower case), 9 (mixed), 30 (right-aligned) and 35 (upper case).
    for (const int n : {7, 9, 30, 35}) {
        SCOPED_TRACE("line " + std::to_string(n));
        const pixels line = rendered(n);
        EXPECT_EQ(rows_of(read_frame(run, 18 * n + 15).pixels, 183, 1), empty_row);
        EXPECT_TRUE(same_pixels(rows_of(read_frame(run, 18 * n + 16).pixels, 183, 1), rows_of(line, 0, 1)));
        const pixels whole = read_frame(run, 18 * n + 31).pixels;
        EXPECT_TRUE(same_pixels(rows_of(whole, 168, 16), line));
        EXPECT_EQ(rows_of(whole, 166, 2), pixels(2 * frame_width, 0)) << "two rows of gap above";
    }
    // Outside the window nothing is ever written; at the end the text has left the window.
    int64_t n = 0;
    for (; frame_exists(run, n); ++n) {
        const frame_image frame = read_frame(run, n);
        ASSERT_EQ(rows_of(frame.pixels, 0, 16), pixels(16 * frame_width, 0)) << "frame " << n;
        ASSERT_EQ(rows_of(frame.pixels, 184, 16), pixels(16 * frame_width, 0)) << "frame " << n;
    }
    EXPECT_EQ(n, 900);
    EXPECT_EQ(read_frame(run, 899).pixels, pixels(frame_pixels, 0));
    EXPECT_EQ(dac_palette(read_frame(run, 0)), font.palette);
}

TEST(picture_frames, final_blur_passes_once_a_frame_and_keeps_the_edges)
{
    const picture_file caption = decode_picture_file("parts/end_caption.pcx");
    const capture_run run = run_part_frames("final_blur", "126,127,221");
    EXPECT_TRUE(same_pixels(read_frame(run, 126).pixels, caption.pixels)) << "faded in, not blurred yet";
    pixels blurred = caption.pixels;
    blurred.resize(frame_allocation);
    blur_in_place(blurred.data());
    EXPECT_TRUE(same_pixels(read_frame(run, 127).pixels, pixels(blurred.begin(), blurred.begin() + frame_pixels)));
    for (int i = 1; i < 95; ++i)
        blur_in_place(blurred.data());
    const frame_image last = read_frame(run, 221);
    EXPECT_TRUE(same_pixels(last.pixels, pixels(blurred.begin(), blurred.begin() + frame_pixels))) << "95th pass";
    for (int p = 0; p < frame_pixels; ++p) {
        const int x = p % frame_width, y = p / frame_width;
        if (y == 0 || y == 199 || x == 0 || x == 319) {
            ASSERT_EQ(last.pixels[p], caption.pixels[p]) << "edge pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(dac_palette(last), caption.palette) << "no fade at the end";
}
