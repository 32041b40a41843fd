// The running order of the show. Compiled into each program: with SHOW_TITLE_PICTURE the show
// opens with the 640x480 title picture, without it the show begins with the music.
#include "core/run_demo.h"

#include "core/part_frame.h"
#include "music/music.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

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
    trace_part("logo_slide");
    part_logo_slide();
    trace_part("picture_fade_in");
    part_picture_fade_in();
    trace_part("picture_smear");
    part_picture_smear();
    trace_part("mosaic_plasma");
    part_mosaic_plasma();
    trace_part("spark_fire");
    part_spark_fire();
    trace_part("plasma_bouncing_sprite");
    part_plasma_bouncing_sprite();
    trace_part("random_dissolve");
    part_random_dissolve();
    trace_part("plasma_orbit_trails");
    part_plasma_orbit_trails();
    trace_part("flashing_picture");
    part_flashing_picture();
    trace_part("banded_plasma_wipe");
    part_banded_plasma_wipe();
    trace_part("roll_down_reveal");
    part_roll_down_reveal();
    trace_part("double_mosaic_plasma");
    part_double_mosaic_plasma();
    trace_part("picture_morph");
    part_picture_morph();
    trace_part("blob_trail_zoom");
    part_blob_trail_zoom();
    trace_part("credits_scroller");
    part_credits_scroller();
    trace_part("final_blur");
    part_final_blur();
    quit_demo();
}
