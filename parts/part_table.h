// The show's parts in running order: the one list of them. The show's sequence
// (core/run_demo.cpp), the parts' names (core/part_names.cpp), their entry functions
// (parts.h) and the build's sources (parts/parts.cmake reads these lines) all come from it.
// PART(NAME, PICTURES...): the part NAME is parts/NAME.cpp, entered at part_NAME(), and the
// pictures named after it lie beside it and are embedded for it alone. The title picture
// opens the show in demo alone, before the music starts.
#pragma once

#define TITLE_PART(PART) PART(title_picture)

#define SHOW_PARTS(PART)                       \
    PART(logo_slide, "logo.pcx")               \
    PART(picture_fade_in)                      \
    PART(picture_smear)                        \
    PART(mosaic_plasma)                        \
    PART(spark_fire)                           \
    PART(plasma_bouncing_sprite, "red_ball.pcx") \
    PART(random_dissolve)                      \
    PART(plasma_orbit_trails, "orange_ball.pcx") \
    PART(flashing_picture)                     \
    PART(banded_plasma_wipe, "wipe.pcx")       \
    PART(roll_down_reveal, "reveal.pcx")       \
    PART(double_mosaic_plasma)                 \
    PART(picture_morph)                        \
    PART(blob_trail_zoom)                      \
    PART(credits_scroller)                     \
    PART(final_blur, "end_caption.pcx")
