// The title picture's copy to the screen, for the part and its tests.
#pragma once

#include <cstdint>

// Copies the 307,200 pixels into 640x480 video memory through the 64 KiB window.
void show_hires_frame(const uint8_t* pixels);
