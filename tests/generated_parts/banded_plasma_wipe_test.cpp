// The banded plasma wipe as captured: the bare picture first, the wipe's depth frame by
// frame, the darkened bands and the pulsing reds.
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const plasma_settings band_plasma = {3, 4, 0xF0, 2};

// The picture with the plasma's band numbers ORed into rows 0..depth.
std::vector<uint8_t> expected_frame(const source_picture& wipe, int n, int depth)
{
    std::vector<uint8_t> frame = wipe.pixels;
    for (int y = 0; y <= depth; ++y)
        for (int x = 0; x < 320; ++x)
            frame[y * 320 + x] |= plasma_value(band_plasma, n, x, y);
    return frame;
}

// The reds of colours 6 and 15 in band n, from a start of 63 or 50, darkened by 0, 1, ..., n
// in turn.
const int reds_from_63[16] = {63, 62, 60, 57, 53, 48, 42, 35, 27, 18, 8, 0, 0, 0, 0, 0};
const int reds_from_50[16] = {50, 49, 47, 44, 40, 35, 29, 22, 14, 5, 0, 0, 0, 0, 0, 0};

}  // namespace

TEST(banded_plasma_wipe, the_bare_picture_comes_first_then_the_wipe_grows_two_rows_a_frame)
{
    const source_picture wipe = read_source_picture("parts/wipe.pcx");
    const part_run part = run_part("banded_plasma_wipe", {0, 1, 2, 50, 100, 101, 102});
    // Loop frame 0 is the set-up's screen: the picture alone.
    EXPECT_EQ(first_difference(part.loop_frame(0), wipe.pixels), "");
    struct depth {
        int frame, last_row;
    };
    for (const depth& d : {depth{1, 0}, depth{2, 2}, depth{50, 98}, depth{100, 198}, depth{101, 199}, depth{102, 199}}) {
        SCOPED_TRACE("frame " + std::to_string(d.frame));
        EXPECT_EQ(first_difference(part.loop_frame(d.frame), expected_frame(wipe, d.frame, d.last_row)), "");
    }
    EXPECT_EQ(part.run.first("border").number("colour"), 16);
}

TEST(banded_plasma_wipe, bands_darken_the_picture_s_colours_and_two_colours_pulse_between_reds)
{
    const source_picture wipe = read_source_picture("parts/wipe.pcx");
    // A frame's reds go to the DAC before its retrace wait, while the frame before it is still
    // on screen: loop frame n's reds are seen with loop frame n - 1's pixels.
    const part_run part = run_part("banded_plasma_wipe", {0, 1, 2, 3, 4, 5});
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        const frame_image frame = part.loop_frame(n - 1);
        // Frame 1 starts colour 6 at 50 and colour 15 at 63; they swap every two frames.
        const bool colour_6_high = (n / 2) % 2 == 1;
        for (int band = 0; band < 16; ++band)
            for (int c = 0; c < 16; ++c) {
                const int entry = band * 16 + c;
                int expected[3];
                if (c == 6 || c == 15) {
                    const bool high = (c == 6) == colour_6_high;
                    expected[0] = high ? reds_from_63[band] : reds_from_50[band];
                    expected[1] = expected[2] = 0;
                } else {
                    // Darkened by the band number, held at 0.
                    for (int k = 0; k < 3; ++k)
                        expected[k] = std::max(0, wipe.pic.palette[c * 3 + k] - band);
                }
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(frame.palette[entry * 3 + k] >> 2, expected[k]) << "entry " << entry << " component " << k;
            }
    }
}
