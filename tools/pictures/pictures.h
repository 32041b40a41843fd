// The makers of the show's pictures: each draws one picture and returns it ready to encode.
#pragma once

#include "pcx_writer.h"

pcx_image make_title_picture();
pcx_image make_logo_picture();
pcx_image make_caption_picture();
pcx_image make_smear_caption();
pcx_image make_flash_poster();
pcx_image make_end_caption();
pcx_image make_red_ball();
pcx_image make_orange_ball();
pcx_image make_wipe_picture();
pcx_image make_dissolve_picture();
pcx_image make_reveal_picture();
pcx_image make_portrait(int number);  // 1..4
pcx_image make_font_sheet();

// A blank 320x200 picture: every pixel 0, every palette entry black.
pcx_image make_blank_picture(int width = 320, int height = 200);
