// The window's icon: the program's icon at 64x64, the PNG its menu entry shows, which the build
// makes from the title picture (tools/icon) and builds into the window. Windows gives a window
// the program's own icon (programs/windows.rc), so there the window has none of its own.
// Internal to the window.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct window_icon_bytes {
    const uint8_t* png;  // null: none
    size_t size;
};
window_icon_bytes window_icon_png();

void set_window_icon(SDL_Window* window);
