// Four greyscale portraits: the first faded in and held, then turned into the second, the
// third and the fourth by stepping every pixel one grey level a frame, then blurred downward
// and faded out. Fixed length; Escape is polled in the morph frames only.
#include "parts/picture_morph.h"

#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "data/resources.h"
#include "parts/parts.h"

namespace {

// No two bytes differ by more than 255, so a stage of this many steps always ends on its
// target exactly.
constexpr int frames_per_stage = 256;
constexpr int blur_frames = 32;

}  // namespace

void step_toward_picture(uint8_t* display, const uint8_t* target)
{
    for (int i = 0; i < frame_pixels; ++i)
        display[i] = static_cast<uint8_t>(display[i] + (display[i] < target[i]) - (display[i] > target[i]));
}

void blur_downward(uint8_t* frame)
{
    for (int y = 1; y < frame_height - 1; ++y) {
        const uint8_t* above = frame + (y - 1) * frame_width;
        const uint8_t* row = frame + y * frame_width;
        uint8_t* below = frame + (y + 1) * frame_width;
        // Every term but the lower-left one is as the row's writes found it: rows y - 1 and y
        // are already rewritten, and below[x], below[x + 1] are not reached yet at column x.
        uint16_t sums[frame_width];
        for (int x = 1; x < frame_width - 1; ++x)
            sums[x] = static_cast<uint16_t>(above[x - 1] + above[x] + above[x + 1] + row[x - 1] + row[x + 1] +
                                            below[x] + below[x + 1]);
        // The lower-left term is the value written one column before.
        unsigned left = below[0];
        for (int x = 1; x < frame_width - 1; ++x) {
            left = (sums[x] + left) >> 3;
            below[x] = static_cast<uint8_t>(left);
        }
    }
}

void part_picture_morph()
{
    const resource* portraits[4] = {&portrait_picture_1, &portrait_picture_2, &portrait_picture_3,
                                    &portrait_picture_4};
    picture pics[4];
    set_video_mode(1);
    for (picture& pic : pics)
        pic.pixels = allocate_frame();
    // Each picture is loaded straight after its own staging: a staging replaces the file.
    for (int p = 0; p < 4; ++p) {
        stage_resource(portraits[p]->data, portraits[p]->length);
        load_pcx(swap_file_name, pics[p], 0);
    }
    // The first picture's pixels are the display buffer from here on.
    uint8_t* display = pics[0].pixels;
    black_palette();
    show_frame(display);
    fade_in(pics[0]);
    wait_frames(128);
    drain_keyboard();

    for (int target = 1; target < 4; ++target)
        for (int frame = 0; frame < frames_per_stage; ++frame) {
            escape_poll();
            step_toward_picture(display, pics[target].pixels);
            wait_vsync();
            show_frame(display);
        }
    for (int frame = 0; frame < blur_frames; ++frame) {
        blur_downward(display);
        wait_vsync();
        show_frame(display);
    }

    fade_out(pics[0]);
    for (picture& pic : pics)
        free_buffer(pic.pixels);
}
