// The running order of the show. Compiled into each program: with SHOW_TITLE_PICTURE the show
// opens with the 640x480 title picture, without it the show begins with the music.
#include "core/run_demo.h"

#include "core/part_frame.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/pc.h"

#ifndef RUN_DEMO
#define RUN_DEMO run_demo
#endif

void RUN_DEMO()
{
    take_close_requests();
#ifdef SHOW_TITLE_PICTURE
    trace_part("title_picture");
    part_title_picture();
#endif
    start_music();
    quit_demo();
}
