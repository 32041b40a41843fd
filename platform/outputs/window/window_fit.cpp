// Keeps the window the size SDL takes it for, whatever the window manager does.

#include "window_fit.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__linux__)

#include <dlfcn.h>

namespace {

// The few Xlib calls needed, from the library SDL has already loaded (as platform/host/x11_display
// does): the program links no X library of its own.
struct xlib_calls {
    Status (*get_attributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*move_resize)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
    int (*raise)(Display*, Window) = nullptr;
    int (*flush)(Display*) = nullptr;
};

bool load_xlib(xlib_calls* x)
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so this fails
    // rather than bringing Xlib in.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return false;
    x->get_attributes = reinterpret_cast<decltype(x->get_attributes)>(dlsym(xlib, "XGetWindowAttributes"));
    x->move_resize = reinterpret_cast<decltype(x->move_resize)>(dlsym(xlib, "XMoveResizeWindow"));
    x->raise = reinterpret_cast<decltype(x->raise)>(dlsym(xlib, "XRaiseWindow"));
    x->flush = reinterpret_cast<decltype(x->flush)>(dlsym(xlib, "XFlush"));
    dlclose(xlib);  // SDL holds it loaded
    return x->get_attributes && x->move_resize && x->raise && x->flush;
}

struct x11_window {
    Display* display = nullptr;
    Window window = 0;
    int w = 0, h = 0;
};

bool find_x11_window(SDL_Window* window, const xlib_calls& x, x11_window* found)
{
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call below.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!x.get_attributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    *found = {info.info.x11.display, info.info.x11.window, attributes.width, attributes.height};
    return true;
}

}  // namespace

// True means a change was asked for, and check_fit then marks the picture stale; `restore` is
// ignored when fullscreen.
bool fit_window(SDL_Window* window, bool fullscreen, const SDL_Rect* restore)
{
    static xlib_calls calls;
    static const bool loaded = load_xlib(&calls);
    x11_window x;
    if (!loaded || !find_x11_window(window, calls, &x))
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
        calls.move_resize(x.display, x.window, display.x, display.y, static_cast<unsigned>(display.w),
                          static_cast<unsigned>(display.h));
        calls.raise(x.display, x.window);
        // Xlib buffers requests; the flush sends them now.
        calls.flush(x.display);
        return true;
    }
    if (restore) {
        // Both views must already match the old size, or it is set again.
        if (x.w == restore->w && x.h == restore->h && w == restore->w && h == restore->h)
            return false;
        // Back from a fullscreen that nobody undid: the size and place from before it.
        SDL_SetWindowSize(window, restore->w, restore->h);
        SDL_SetWindowPosition(window, restore->x, restore->y);
        return true;
    }
    if (x.w == w && x.h == h)
        return false;
    // With SDL at 960x720 and X at 950x700, SDL is set to 950x700.
    SDL_SetWindowSize(window, x.w, x.h);
    return true;
}

#else

bool fit_window(SDL_Window*, bool, const SDL_Rect*) { return false; }

#endif
