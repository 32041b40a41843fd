// The picture parts' per-frame kernels in process: the two blur passes, the morph step and
// the title picture's copy through the 640x480 window.
#include "core/display.h"
#include "core/types.h"
#include "parts/final_blur.h"
#include "parts/picture_morph.h"
#include "parts/title_picture.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/machine/vga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using pixels = std::vector<uint8_t>;

constexpr int lone_x = 100, lone_y = 100;

pixels lone_pixel(uint8_t value)
{
    pixels frame(frame_allocation, 0);
    frame[lone_y * frame_width + lone_x] = value;
    return frame;
}

int at(const pixels& frame, int dx, int dy) { return frame[(lone_y + dy) * frame_width + lone_x + dx]; }

struct blur_kernel {
    const char* name;
    void (*pass)(uint8_t*);
    int first_row, last_row;   // the rows it writes; columns 1..318
};

const blur_kernel blurs[] = {
    {"final blur", blur_in_place, 1, 198},
    {"downward blur", blur_downward, 2, 199},
};

}  // namespace

TEST(picture_kernels, final_blur_spreads_a_lone_pixel_from_the_row_above)
{
    pixels frame = lone_pixel(200);
    blur_in_place(frame.data());
    // Row y - 1 is visited first; each pixel sees the new value on its left.
    EXPECT_EQ(at(frame, -1, -1), 25);
    EXPECT_EQ(at(frame, 0, -1), 28);
    EXPECT_EQ(at(frame, 1, -1), 28);
    EXPECT_EQ(at(frame, -1, 0), 32);
    EXPECT_EQ(at(frame, 0, 0), 14);
}

TEST(picture_kernels, downward_blur_trails_a_lone_pixel_down_six_rows)
{
    pixels frame = lone_pixel(200);
    blur_downward(frame.data());
    // The pixel's own place is rewritten while the pass handles the row above it.
    EXPECT_EQ(at(frame, -1, 0), 25);
    EXPECT_EQ(at(frame, 0, 0), 28);
    EXPECT_EQ(at(frame, 1, 0), 3);
    for (int dx = -2; dx <= 1; ++dx)
        EXPECT_EQ(at(frame, dx, 1), 3) << "column " << dx;
    auto row_sum = [&](int dy) {
        int sum = 0;
        for (int x = 0; x < frame_width; ++x)
            sum += frame[(lone_y + dy) * frame_width + x];
        return sum;
    };
    EXPECT_GT(row_sum(6), 0);
    for (int dy = 7; lone_y + dy < frame_height; ++dy)
        EXPECT_EQ(row_sum(dy), 0) << "row " << dy;
    for (int dy = -lone_y; dy < 0; ++dy)
        EXPECT_EQ(row_sum(dy), 0) << "row " << dy;
}

TEST(picture_kernels, blurs_keep_constant_areas_and_never_write_outside_their_rows)
{
    for (const blur_kernel& blur : blurs) {
        SCOPED_TRACE(blur.name);
        pixels constant(frame_allocation, 77);
        blur.pass(constant.data());
        EXPECT_EQ(constant, pixels(frame_allocation, 77)) << "eight times v shifted right by 3 is v";

        pixels frame(frame_allocation);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        const pixels before = frame;
        blur.pass(frame.data());
        for (int p = 0; p < frame_allocation; ++p) {
            const int x = p % frame_width, y = p / frame_width;
            const bool written = y >= blur.first_row && y <= blur.last_row && x >= 1 && x <= 318;
            if (!written) {
                ASSERT_EQ(frame[p], before[p]) << "column " << x << ", row " << y;
            }
        }
    }
}

TEST(picture_kernels, morph_step_moves_each_byte_one_toward_its_target)
{
    const uint8_t start[] = {0, 255, 7, 8, 200};
    const uint8_t target[] = {255, 0, 7, 7, 201};
    const uint8_t after[] = {1, 254, 7, 7, 201};
    pixels display(frame_allocation, 9), goal(frame_allocation, 9);
    std::memcpy(display.data() + 1000, start, sizeof start);
    std::memcpy(goal.data() + 1000, target, sizeof target);
    display[frame_pixels] = 5;   // beyond the pixels: never touched
    step_toward_picture(display.data(), goal.data());
    for (size_t i = 0; i < sizeof after; ++i)
        EXPECT_EQ(display[1000 + i], after[i]) << i;
    EXPECT_EQ(display[0], 9);
    EXPECT_EQ(display[frame_pixels], 5);
}

TEST(title_picture, copies_exactly_the_picture_through_five_windows)
{
    machine_start_virtual(nullptr);
    set_video_mode(2);
    constexpr uint8_t sentinel = 0xA5;
    for (uint16_t window = 0; window < 5; ++window) {
        set_vesa_bank(window);
        std::memset(video_memory(), sentinel, 65536);
    }
    // Every window's bytes differ from the others', so a wrong window position shows; the
    // 16 spare bytes must not reach the screen.
    pixels picture(hires_allocation);
    for (int i = 0; i < hires_pixels; ++i)
        picture[i] = static_cast<uint8_t>(i % 251 + i / 65536);
    std::memset(picture.data() + hires_pixels, 0x3C, 16);
    black_palette();
    show_hires_frame(picture.data());

    for (uint16_t window = 0; window < 5; ++window) {
        set_vesa_bank(window);
        const uint8_t* memory = video_memory();
        const int bytes = window < 4 ? 65536 : hires_pixels - 4 * 65536;
        EXPECT_EQ(std::memcmp(memory, picture.data() + window * 65536, bytes), 0) << "window " << window;
        for (int i = bytes; i < 65536; ++i)
            ASSERT_EQ(memory[i], sentinel) << "window " << window << " byte " << i << " beyond the picture";
    }
    // The copy programs no colour: the picture stays invisible until the fade.
    const vga_view view = vga_current_view();
    for (int i = 0; i < palette_bytes; ++i)
        ASSERT_EQ(view.dac[i], 0);
}
