// The reveal picture rolled down from the top of the screen, its lower edge leading, four
// rows a frame; then placed whole, held for 128 retraces and faded from near-white to black.
// Fixed length; no Escape poll.
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "parts/parts.h"

#include <cstring>

void part_roll_down_reveal()
{
    static const uint8_t reveal_source[] = {
#include "reveal.pcx.inc"
    };
    uint8_t reveal[sizeof reveal_source];
    std::memcpy(reveal, reveal_source, sizeof reveal);

    picture pic;
    set_video_mode(1);
    pic.pixels = allocate_frame();
    uint8_t* display = allocate_frame();
    clear_frame(display);
    stage_resource(reveal, sizeof reveal);
    load_pcx(swap_file_name, pic, 1);
    drain_keyboard();

    // Picture rows 199 - k .. 198 on display rows 0 .. k - 1; the rows below stay 0. The
    // strip ends at row 198, so the picture's last row shows only when it is placed whole,
    // one row lower than in the last roll-down frame.
    for (int k = 2; k < frame_height; k += 4) {
        std::memcpy(display, pic.pixels + (frame_height - 1 - k) * frame_width, static_cast<size_t>(k) * frame_width);
        wait_vsync();
        show_frame(display);
    }
    std::memcpy(display, pic.pixels, frame_pixels);
    wait_vsync();
    show_frame(display);
    wait_frames(128);

    fade_white_to_black();
    free_buffer(pic.pixels);
    free_buffer(display);
}
