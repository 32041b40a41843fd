/*
 * Brings SDL's record of a window's size and the X server's real size back into agreement. The X11
 * build asks the server for the true size, compares it with SDL's, and corrects one side or the
 * other depending on the mode; true means a correction was asked for. Elsewhere fit_window does
 * nothing and returns false.
 */
#include "window_fit.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(DEMO_HAVE_X11)

#include <X11/Xlib.h>

namespace {

struct x11_window {
    Display* display = nullptr;
    Window window = 0;
    int w = 0, h = 0;
};

bool find_x11_window(SDL_Window* window, x11_window* found)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    *found = {info.info.x11.display, info.info.x11.window, attributes.width, attributes.height};
    return true;
}

}  // namespace

bool fit_window(SDL_Window* window, bool fullscreen, const SDL_Rect* restore)
{
    x11_window x;
    if (!find_x11_window(window, &x))
        return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (fullscreen) {
        if (x.w == w && x.h == h)
            return false;
        // SDL takes the window to cover the display: make it so.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0)
            return false;
        XMoveResizeWindow(x.display, x.window, display.x, display.y, static_cast<unsigned>(display.w),
                          static_cast<unsigned>(display.h));
        XRaiseWindow(x.display, x.window);
        XFlush(x.display);
        return true;
    }
    if (restore) {
        // Both SDL's size and the server's must match before there is nothing to do.
        if (x.w == restore->w && x.h == restore->h && w == restore->w && h == restore->h)
            return false;
        // Back from a fullscreen that nobody undid: the size and place from before it.
        SDL_SetWindowSize(window, restore->w, restore->h);
        SDL_SetWindowPosition(window, restore->x, restore->y);
        return true;
    }
    if (x.w == w && x.h == h)
        return false;
    // Here the server wins: if it has 1000x700 and SDL still holds 960x720, SDL is set to
    // 1000x700.
    SDL_SetWindowSize(window, x.w, x.h);
    return true;
}

#else

bool fit_window(SDL_Window*, bool, const SDL_Rect*) { return false; }

#endif
