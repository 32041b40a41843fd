// The X server behind SDL's x11 driver going away: Xlib's I/O error handler, in the Xlib SDL loaded.

#include "platform/host/x11_display.h"

#include <dlfcn.h>

namespace {

void (*lost_handler)() = nullptr;

// Xlib's I/O error handler: int (*)(Display*).
int on_io_error(void*)
{
    lost_handler();
    return 0;
}

}  // namespace

void watch_x_connection(void (*on_lost)())
{
    // SDL loads Xlib at run time; the handler is set in that same library, already loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    using io_error_handler = int (*)(void*);
    using set_handler = io_error_handler (*)(io_error_handler);
    const auto set_io_error_handler = reinterpret_cast<set_handler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_io_error_handler) {
        lost_handler = on_lost;
        set_io_error_handler(on_io_error);
    }
    dlclose(xlib);
}
