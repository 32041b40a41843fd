// The blob trail zoom: a 32x32 square circling near the centre is added to the image, whose
// centre is then doubled to fill the next frame, so old squares are pushed outward and
// enlarged while the centre climbs through the ramp palette. One sync window long, no fade.
#include "parts/blob_trail_zoom.h"

#include "core/display.h"
#include "core/kernels.h"
#include "core/part_frame.h"
#include "core/types.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

#include <cmath>
#include <cstring>

void add_square(uint8_t* corner)
{
    for (int row = 0; row < 32; ++row) {
        uint8_t* line = corner + row * frame_width;
        for (int column = 0; column < 32; ++column)
            line[column] = static_cast<uint8_t>(line[column] + 1);
    }
}

void zoom_centre(const uint8_t* src, uint8_t* dst)
{
    // Each source row of the centre becomes two equal destination rows; source and
    // destination differ, so writing a doubled row and copying it gives the same pixels as
    // writing each source pixel's four copies in turn.
    for (int i = 0; i < 100; ++i) {
        const uint8_t* source = src + (50 + i) * frame_width + 80;
        uint8_t* upper = dst + 2 * i * frame_width;
        for (int j = 0; j < 160; ++j) {
            upper[2 * j] = source[j];
            upper[2 * j + 1] = source[j];
        }
        std::memcpy(upper + frame_width, upper, frame_width);
    }
}

void place_square(float angle, int& x, int& y)
{
    const double a = angle;
    x = static_cast<int>(8.0 * std::sin(a) + 140.0);
    y = static_cast<int>(8.0 * std::cos(a) + 80.0);
}

void draw_blob_trail(uint8_t* work, uint8_t* zoom, float& angle)
{
    int x = 0, y = 0;
    place_square(angle, x, y);
    angle = static_cast<float>(static_cast<double>(angle) + 0.06);
    add_square(work + y * frame_width + x);
    zoom_centre(work, zoom);
}

void part_blob_trail_zoom()
{
    float angle = 0.0f;
    set_video_mode(1);
    uint8_t* work = allocate_frame();
    uint8_t* zoom = allocate_frame();
    clear_frame(work);
    clear_frame(zoom);
    uint8_t palette[palette_bytes];
    build_ramp_palette(palette);
    set_palette_block(palette);
    drain_keyboard();
    const uint8_t start = open_sync_window();

    while (sync_window_open(start)) {
        escape_poll();
        draw_blob_trail(work, zoom, angle);
        show_frame(zoom);
        std::memcpy(work, zoom, frame_pixels);
        // The loop waits for nothing; paced to one step a retrace so each frame shows one step.
        pace_retrace();
    }
    free_buffer(work);
    free_buffer(zoom);
}
