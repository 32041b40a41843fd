// The window's icon: the program's icon at 64x64, the one its menu entry shows, which the build
// makes from the title picture (tools/icon) and builds into the window as its pixels, three
// bytes each (red, green, blue). Windows gives a window the program's own icon
// (programs/windows.rc), so there the window has none of its own. Internal to the window.
#pragma once

#include <SDL.h>

#include <cstdint>

struct window_icon_pixels {
    const uint8_t* rgb;  // null: none
    int side;
};
window_icon_pixels window_icon();

void set_window_icon(SDL_Window* window);
