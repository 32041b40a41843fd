// The caption picture faded in from black, held for 128 retraces and faded out. Fixed
// length; no Escape poll.
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "data/resources.h"
#include "parts/parts.h"

void part_picture_fade_in()
{
    picture pic;
    set_video_mode(1);
    pic.pixels = allocate_frame();
    stage_resource(caption_picture.data, caption_picture.length);
    load_pcx(swap_file_name, pic, 0);
    drain_keyboard();
    // The picture goes to the screen while every entry is black: the first colours it is
    // seen in are the fade's.
    black_palette();
    show_frame(pic.pixels);
    fade_in(pic);
    wait_frames(128);
    fade_out(pic);
    free_buffer(pic.pixels);
}
