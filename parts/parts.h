// The entry functions of the show's parts, in running order.
#pragma once

void part_title_picture();
void part_logo_slide();
void part_picture_fade_in();
void part_picture_smear();
void part_mosaic_plasma();
void part_spark_fire();
void part_plasma_bouncing_sprite();
void part_random_dissolve();
void part_plasma_orbit_trails();
void part_flashing_picture();
void part_banded_plasma_wipe();
void part_roll_down_reveal();
void part_double_mosaic_plasma();
void part_picture_morph();
void part_blob_trail_zoom();
void part_credits_scroller();
void part_final_blur();
