// The mouse pointer over the show: hidden in fullscreen, and in a window once it rests.

#include "window_pointer.h"

#include <SDL.h>

namespace {

constexpr uint64_t rest_ms = 2000;

uint64_t moved_at = 0;
int shown = -1;  // what was last asked of SDL: 1 shown, 0 hidden, -1 nothing yet

}  // namespace

void note_pointer_moved(uint64_t now_ms) { moved_at = now_ms; }

void update_pointer(uint64_t now_ms, bool fullscreen)
{
    const int show = !fullscreen && now_ms - moved_at < rest_ms ? 1 : 0;
    if (show == shown)
        return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    // SDL sets the cursor only on a change of its own state, and a window it made anew since
    // (SDL re-creates its window for OpenGL, or for its framebuffer) may not have it yet.
    SDL_SetCursor(nullptr);
    shown = show;
}

void renew_pointer() { shown = -1; }
