// The logo slide: a white flash fading to the logo, a light spot swept once across it from
// left to right, and a fade to black. Fixed length; no keyboard drain and no Escape poll.
#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "parts/parts.h"

#include <cstring>

void part_logo_slide()
{
    static const uint8_t logo_source[] = {
#include "logo.pcx.inc"
    };
    uint8_t logo[sizeof logo_source];
    std::memcpy(logo, logo_source, sizeof logo);

    picture pic;
    set_video_mode(1);
    pic.pixels = allocate_frame();
    stage_resource(logo, sizeof logo);
    load_pcx(swap_file_name, pic, 0);
    black_palette();
    show_frame(pic.pixels);
    fade_in_from_white(pic);

    // The spot, the top-left 80x80 area of the picture, is added onto rows 88..167 and
    // subtracted again after the frame is shown, so the buffer holds the plain picture
    // between frames. Columns past 319 wrap onto background one row lower.
    for (int x = 0; x < 272; x += 2) {
        blit_add(0, 0, 79, 79, x, 88, pic.pixels, pic.pixels);
        wait_vsync();
        show_frame(pic.pixels);
        blit_sub(0, 0, 79, 79, x, 88, pic.pixels, pic.pixels);
    }

    fade_out(pic);
    free_buffer(pic.pixels);
}
