// The window's icon: the program's icon at 64x64.

#include "window_icon.h"

void set_window_icon(SDL_Window* window)
{
    const window_icon_pixels icon = window_icon();
    if (!icon.rgb)
        return;
    // SDL takes the pixels as they are and only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgb), icon.side, icon.side,
                                                              24, icon.side * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
    SDL_FreeSurface(surface);
}
