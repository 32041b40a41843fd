// Keeps the window the size SDL takes it for, whatever the window manager does. Internal to
// the platform layer.
#pragma once

#include <SDL.h>

// A window manager may not do what SDL asked of it (with none at all, a fullscreen request
// is never granted): SDL then takes the window for the size it asked for while the window
// stays as it was, and the picture is drawn for a size nobody sees, cropped. In fullscreen the
// window is made to cover the display; back from fullscreen it gets `restore` (its place and
// size from before) when given, and otherwise SDL takes the size the window really has. True
// when it had to; a no-op where the system says nothing of the window's real size.
bool fit_window(SDL_Window* window, bool fullscreen, const SDL_Rect* restore);
