// The keys of an SDL window as the emulated keyboard sees them: set-1 scan codes of a
// standard keyboard. Shared by every output that takes its keys from SDL.
#pragma once

#include <SDL.h>

// A key pressed (or auto-repeated) or released; keys the keyboard does not have are ignored.
void send_sdl_key(SDL_Scancode code, bool pressed);
