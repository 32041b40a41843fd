// Display and palette services: the only way the parts reach the screen, apart from a few
// direct writes to video memory that the parts make themselves.
#pragma once

#include "types.h"

#include <cstdint>

// 0: 80x25 text, 1: 320x200 with 256 colours, 2: 640x480 with 256 colours; others do nothing.
void set_video_mode(uint8_t mode);
void set_vesa_bank(uint16_t window);

void show_frame(const uint8_t* frame);   // copies 64,000 bytes to video memory
void clear_frame(uint8_t* frame);        // sets 64,000 bytes to 0

void set_dac_entry(uint8_t index, const uint8_t* rgb);
void set_palette_block(const uint8_t* palette);
void set_picture_palette(const picture& pic);
void black_palette();
void grey_palette(uint8_t level);

// 63 steps of one DAC unit, each followed by two retraces.
void fade_in(const picture& pic);
void fade_in_from_white(const picture& pic);
void fade_out(picture& pic);             // leaves the picture's palette all 0
void fade_white_to_black();

void wait_vsync();                       // returns at the start of the next retrace
void wait_frames(int count);
void set_border_colour(uint8_t colour);
