// The window's life: opened by the first graphics mode, closed by text mode and at the end,
// each complete frame kept for the display's refreshes (window_refresh.cpp); and the display
// going away under it.
#include "window.h"

#include "window_draw.h"
#include "window_icon.h"
#include "window_log.h"
#include "window_pointer.h"
#include "window_state.h"
#include "window_status.h"

#include "platform/host/x11_display.h"
#include "platform/keys/port_status.h"
#include "platform/machine/output.h"
#include "platform/picture/row_threads.h"
#include "platform/picture/screenshot.h"
#include "platform/picture/screenshot_writer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

window_state win;

namespace {

// Without a window the show cannot be watched: say so and end, as the other failures do.
[[noreturn]] void fail_without_window(const char* reason)
{
    std::fprintf(stderr, "Cannot open a window: %s\n", reason);
    machine_end_at_once(1);
}

// True when SDL_VIDEODRIVER, a comma-separated list, names the driver.
bool video_driver_asked_for(const char* driver)
{
    const char* list = SDL_getenv("SDL_VIDEODRIVER");
    const size_t length = SDL_strlen(driver);
    for (const char* p = list; p && *p;) {
        const char* end = SDL_strchr(p, ',');
        const size_t n = end ? static_cast<size_t>(end - p) : SDL_strlen(p);
        if (n == length && SDL_strncasecmp(p, driver, n) == 0)
            return true;
        p = end ? end + 1 : nullptr;
    }
    return false;
}

// With no display SDL falls back to a video driver that shows nothing, and the show would play
// to nobody; tests and headless use ask for such a driver by name.
void refuse_invisible_driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                      SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !video_driver_asked_for(driver))
        fail_without_window("no display.");
}

// The display went away under the show (the X server killed, the user logged out). This runs
// inside Xlib, which must not be returned to; the show leaves from here through its exit path,
// as at a window close, with the window's functions doing nothing from now on.
void leave_without_display()
{
    win.lost = true;
    if (win.finishing)
        machine_end_at_once(win.finish_status);  // everything else of the exit path is done
    if (!win.closing) {
        machine_request_close();
        machine_touch();  // the exit path: it does not return
    }
    // Already on the way out, inside the window's own close: what can be done safely here.
    std::fprintf(stderr, "The display has gone.\n");
    machine_end_at_once(1);
}

// On Windows, where the programs' manifest makes them aware of each display's scale (so that
// Windows does not stretch and blur them), the default size grows with the scale of the
// display the window opens on, as Windows' own windows do: 960x720 at 100%, 1920x1440 at 200%.
// Elsewhere, and a size given by the user, stay as they are.
void scale_size_to_display(int display)
{
#ifdef _WIN32
    float dpi = 0;
    if (!win.options.size_given && SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 96) {
        win.options.width = static_cast<int>(win.options.width * dpi / 96 + 0.5f);
        win.options.height = static_cast<int>(win.options.height * dpi / 96 + 0.5f);
    }
#else
    (void)display;
#endif
}

// A window asked for larger than the display is made to fit it (the usable part, without
// the panels), its shape kept, with a line that says so: a window too large to see costs
// memory and time at every frame.
void fit_size_to_display(int display)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    const int w = win.options.width, h = win.options.height;
    if (w <= usable.w && h <= usable.h)
        return;
    const double scale = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    win.options.width = std::max(1, static_cast<int>(w * scale));
    win.options.height = std::max(1, static_cast<int>(h * scale));
    std::fprintf(stderr, "%s: a window of %dx%d does not fit the display; it opens at %dx%d.\n",
                 win.options.class_name, w, h, win.options.width, win.options.height);
}

// On Linux, with no X display, no Wayland display and no session (XDG_RUNTIME_DIR, where a
// Wayland display would be) there is nothing to open a window on; asked anyway, Wayland's
// library prints a line of its own. A video driver asked for by name is still tried.
bool plainly_no_display()
{
#ifdef __linux__
    auto unset = [](const char* name) {
        const char* value = SDL_getenv(name);
        return !value || !value[0];
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("XDG_RUNTIME_DIR") && unset("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// The display the window opens on: the one asked for, or the first when there is none of
// that number (with a line that says so).
int chosen_display()
{
    const int asked = win.options.display;
    const int count = SDL_GetNumVideoDisplays();
    if (asked < 0 || count <= 0)
        return 0;
    if (asked < count)
        return asked;
    std::fprintf(stderr, "%s: there is no display %d (the displays are 0 to %d); the show opens on display 0.\n",
                 win.options.class_name, asked, count - 1);
    return 0;
}

// The remembered place, when the window there would be on a display, or centred on `display`.
SDL_Point opening_place(int display)
{
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    if (!win.options.positioned || win.options.display >= 0)
        return {centred, centred};
    const SDL_Rect wanted{win.options.x, win.options.y, win.options.width, win.options.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, common;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &common) &&
            common.w >= 64 && common.h >= 64)
            return {wanted.x, wanted.y};
    }
    return {centred, centred};  // a display since unplugged
}

void window_open()
{
    if (win.window || win.lost)
        return;
    if (plainly_no_display())
        fail_without_window("no display.");
    // The window's class is the program's name, as its desktop entry says (SDL reads these
    // from the environment; one the user set stays).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", win.options.class_name, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", win.options.class_name, 0);
    // SDL's video starts with the first window, and ends with the window's output. The show
    // takes its signals itself, through its exit path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail_without_window(SDL_GetError());
    refuse_invisible_driver();
    const int display = chosen_display();
    scale_size_to_display(display);
    fit_size_to_display(display);
    const SDL_Point place = opening_place(display);
    win.window = SDL_CreateWindow("QUOBIND", place.x, place.y, win.options.width, win.options.height,
                                  SDL_WINDOW_RESIZABLE | (win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!win.window)
        fail_without_window(SDL_GetError());
    set_window_icon(win.window);
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        watch_x_connection(leave_without_display);
    win.renderer = open_gpu_drawing(win.window);
    // The picture's rows are drawn on every core the process may use, up to a few
    // (DEMO_DRAW_PARTS=N: in N parts, for measuring).
    const char* parts = SDL_getenv("DEMO_DRAW_PARTS");
    start_row_threads(parts ? SDL_atoi(parts) : 0);
    if (win.fullscreen)
        enter_show_rate_mode();
    win.windowed = SDL_Rect{place.x, place.y, win.options.width, win.options.height};
    win.opened = window_place{};
    win.fit_due = SDL_GetTicks64() + fit_delay_ms;
    start_refreshes();
    note_pointer_moved(SDL_GetTicks64());
    update_pointer(SDL_GetTicks64(), win.fullscreen);
}

void window_close()
{
    if (win.window && !win.lost)
        win.last = current_place();
    win.stale = true;
    if (win.lost) {
        close_gpu_drawing(win.renderer, true);  // gone with the display, never to be destroyed
        win.renderer = nullptr;
        win.window = nullptr;
        return;
    }
    win.closing = true;
    close_gpu_drawing(win.renderer, false);
    if (win.window)
        SDL_DestroyWindow(win.window);
    win.renderer = nullptr;
    win.window = nullptr;
    forget_framebuffer();
    forget_frames(win.kept);
    win.picture = refresh_picture{};
    win.shown = shown_picture{};
    win.title[0] = '\0';
    win.closing = false;
}

// A complete frame is kept for the display's refreshes, which draw it in the show's sleeps
// (window_refresh.cpp).
void window_present(int64_t n, const vga_view& view, clock_time from, clock_time until)
{
    if (!win.window || win.lost || view.width == 0)
        return;
    keep_frame(win.kept, n, view, from, until, win.generation);
}

// The screen of `mode` just after a mode set: video memory cleared, the BIOS palette, border 0.
vga_view cleared_screen(vga_mode mode)
{
    static const std::vector<uint8_t> cleared(640 * 480, 0);
    const bool high = mode == vga_mode::mode_640x480;
    return vga_view{mode, high ? 640 : 320, high ? 480 : 200, cleared.data(), bios_default_palette(), 0xFF, 0};
}

void window_set_mode(vga_mode mode)
{
    if (mode == vga_mode::text) {
        window_close();
        return;
    }
    const bool opening = !win.window;
    ++win.generation;
    window_open();
    // A mode set shows its cleared screen at once, as the card does: the new window has a
    // picture before the show has drawn its first frame. A window opened on a show already
    // running (started at a part) shows the same until the part's first frame, never the
    // picture the part before it left on the screen.
    if (opening && win.window && !win.lost) {
        const clock_time now = clock_now();
        keep_frame(win.kept, -1, cleared_screen(mode), now, now, win.generation);
        draw_newest_frame();
    }
}

void window_finish(int status)
{
    if (win.lost)
        machine_end_at_once(status);  // not even SDL's shutdown may talk to the display now
    win.finishing = true;
    win.finish_status = status;
    finish_screenshots();  // the screenshots asked for are all written before the show ends
    window_close();
    stop_row_threads();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL ends with the last of its subsystems (the sound device's audio is the other).
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
    win.finishing = false;
    close_window_log();
}

}  // namespace

window_place current_place()
{
    window_place p;
    p.known = true;
    p.fullscreen = win.fullscreen;
    SDL_Rect r = win.windowed;
    if (!win.fullscreen) {
        SDL_GetWindowPosition(win.window, &r.x, &r.y);
        SDL_GetWindowSize(win.window, &r.w, &r.h);
    }
    p.positioned = !SDL_WINDOWPOS_ISCENTERED(r.x) && !SDL_WINDOWPOS_ISUNDEFINED(r.x);
    p.x = p.positioned ? r.x : 0;
    p.y = p.positioned ? r.y : 0;
    p.w = r.w;
    p.h = r.h;
    return p;
}

void show_cleared_screen()
{
    const vga_mode mode = machine_current_view().mode;
    if (mode == vga_mode::text || !win.window || win.lost)
        return;
    // The show goes on from elsewhere: the frames kept from before are not shown again.
    forget_frames(win.kept);
    ++win.generation;
    const clock_time now = clock_now();
    keep_frame(win.kept, -1, cleared_screen(mode), now, now, win.generation);
    draw_newest_frame();
}

void draw_window(const shown_picture& shown)
{
    if (win.renderer)
        draw_with_renderer(win.renderer, shown);
    else
        draw_to_framebuffer(win.window, shown);
}

window_place window_opened_place() { return win.opened; }
window_place window_last_place() { return win.last; }
window_options window_current_options() { return win.options; }

const machine_output* window_output(const window_options& options)
{
    static const machine_output output{
        .set_mode = window_set_mode,
        .present = window_present,
        .poll_input = window_pump_events,
        .log = write_window_log,
        .finish = window_finish,
        .sleep_until = window_sleep_until,
    };
    open_window_log();
    win.options = options;
    set_key_help(options.key_help, options.key_help_count);
    set_screenshot_folder(options.screenshots);
    win.fullscreen = options.fullscreen;
    return &output;
}

const machine_output* window_output() { return window_output(window_options{}); }
