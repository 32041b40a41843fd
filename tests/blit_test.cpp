// The five rectangle operations.
#include "core/blit.h"
#include "core/types.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the blits on frame buffers addressed as row * 320 + column and checks single bytes or the
// whole destination. The source rectangle is given by inclusive corners, the target by its
// top-left pixel. Each test fills its own buffers, so none depends on another.
std::vector<uint8_t> filled(uint8_t value) { return std::vector<uint8_t>(frame_allocation, value); }

}  // namespace

TEST(blit, one_pixel_each_rule)
{
    struct rule {
        const char* name;
        void (*blit)(uint32_t, uint32_t, uint32_t, uint32_t, int32_t, int32_t, const uint8_t*, uint8_t*);
        uint8_t expected;  // source 200 onto destination 100
    };
    // Sums wrap at 256: 100 + 200 = 300 gives 44, and 100 - 200 = -100 gives 156.
    const rule rules[] = {{"copy", blit_copy, 200},       {"transparent", blit_transparent, 200},
                          {"add", blit_add, 44},          {"or", blit_or, 200 | 100},
                          {"sub", blit_sub, 156}};
    for (const rule& r : rules) {
        SCOPED_TRACE(r.name);
        std::vector<uint8_t> src = filled(0), dst = filled(100);
        src[3 * 320 + 5] = 200;
        r.blit(5, 3, 5, 3, 10, 20, src.data(), dst.data());
        EXPECT_EQ(dst[20 * 320 + 10], r.expected);
        EXPECT_EQ(dst[20 * 320 + 11], 100);
        EXPECT_EQ(dst[21 * 320 + 10], 100);
    }
}

TEST(blit, rows_past_column_319_continue_in_the_next_row)
{
    std::vector<uint8_t> src = filled(7), dst = filled(0);
    // Ten columns from 315 put five pixels in 315..319 and five in columns 0..4 of row 51, so
    // column 5 stays 0.
    blit_copy(0, 0, 9, 1, 315, 50, src.data(), dst.data());
    EXPECT_EQ(dst[50 * 320 + 319], 7);
    EXPECT_EQ(dst[51 * 320 + 0], 7);
    EXPECT_EQ(dst[51 * 320 + 4], 7);
    EXPECT_EQ(dst[51 * 320 + 5], 0);
    EXPECT_EQ(dst[51 * 320 + 315], 7);  // the second row starts where it should
}

TEST(blit, add_then_sub_restores_and_zeros_are_transparent)
{
    std::vector<uint8_t> src = filled(0), dst = filled(0);
    for (int i = 0; i < frame_pixels; ++i) {
        src[i] = static_cast<uint8_t>(i * 7);
        dst[i] = static_cast<uint8_t>(255 - i);
    }
    const std::vector<uint8_t> before = dst;
    // The source area (rows 0..79) above the destination band, as the logo sweep uses it.
    blit_add(0, 0, 79, 79, 250, 88, src.data(), dst.data());
    // Without this, an add and a sub that both did nothing would pass the next comparison.
    EXPECT_NE(dst, before);
    blit_sub(0, 0, 79, 79, 250, 88, src.data(), dst.data());
    EXPECT_EQ(dst, before);

    // Zeros over the full 320x200 area: a plain copy would clear the picture here.
    const std::vector<uint8_t> zeros = filled(0);
    blit_transparent(0, 0, 319, 199, 0, 0, zeros.data(), dst.data());
    EXPECT_EQ(dst, before);
}
