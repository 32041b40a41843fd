// The window's events: its close button, its keys (the window's own, the port's, and the rest
// for the emulated keyboard), and what changes its size; and the title that tells the port's
// state.
#include "window_draw.h"
#include "window_fit.h"
#include "window_pointer.h"
#include "window_status.h"
#include "window_state.h"

#include "platform/keys/port_keys.h"
#include "platform/keys/port_status.h"
#include "platform/keys/sdl_keys.h"
#include "platform/machine/output.h"
#include "platform/picture/screenshot_writer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void toggle_fullscreen()
{
    if (!win.window)
        return;
    win.fullscreen = !win.fullscreen;
    if (win.fullscreen) {
        SDL_GetWindowPosition(win.window, &win.windowed.x, &win.windowed.y);
        SDL_GetWindowSize(win.window, &win.windowed.w, &win.windowed.h);
    }
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    win.restore_due = !win.fullscreen;
    win.fit_due = SDL_GetTicks64() + fit_delay_ms;
    win.stale = true;
}

// A window manager answers a change in its own time; what it has not done by now, it will not.
void check_fit()
{
    if (!win.window || win.fit_due == 0 || SDL_GetTicks64() < win.fit_due)
        return;
    const bool restore = win.restore_due && win.windowed.w > 0;
    win.fit_due = 0;
    win.restore_due = false;
    if (fit_window(win.window, win.fullscreen, restore ? &win.windowed : nullptr))
        win.stale = true;
}

// Alt+Enter, F11 and the screenshot keys F12 and Shift+F12 belong to the window, not to the show.
bool is_window_key(const SDL_KeyboardEvent& key)
{
    if (key.keysym.scancode == SDL_SCANCODE_F11 || key.keysym.scancode == SDL_SCANCODE_F12)
        return true;
    return key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
}

// What the window shows: the last frame drawn, or before the first one the screen itself.
vga_view view_shown()
{
    return win.shown_view.width != 0 ? win.shown_view : machine_current_view();
}

void take_screenshot(bool raw)
{
    if (raw) {
        queue_screenshot_raw(view_shown());
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(win.window, &w, &h);
    queue_screenshot_as_seen(view_shown(), w, h);
}

void do_window_key(const SDL_KeyboardEvent& key)
{
    if (key.repeat)
        return;
    if (key.keysym.scancode == SDL_SCANCODE_F12)
        take_screenshot((key.keysym.mod & KMOD_SHIFT) != 0);
    else
        toggle_fullscreen();
}

// What became of the screenshots written since: a line of the status overlay each.
void take_screenshot_outcomes()
{
    std::string text;
    while (take_screenshot_outcome(&text))
        show_status(status_kind::screenshot, text.c_str(), SDL_GetTicks64());
}

// The window's title tells the port's state: paused, muted, the volume just set.
void show_port_state()
{
    if (!win.window)
        return;
    // Composed on the stack: this runs at every touch point and allocates nothing.
    char state[96];
    describe_port_state(SDL_GetTicks64(), state, sizeof state);
    char title[sizeof win.title];
    std::snprintf(title, sizeof title, "QUOBIND%s%s", state[0] ? " - " : "", state);
    if (std::strcmp(title, win.title) != 0) {
        SDL_SetWindowTitle(win.window, title);
        std::memcpy(win.title, title, sizeof title);
    }
}

// A paused show presents no frames: the window draws what it shows again when it has to
// (resized, exposed, fullscreen toggled).
void redraw_while_paused()
{
    if (!win.window || !win.stale || !machine_is_paused() || win.shown_view.width == 0)
        return;
    win.stale = false;
    draw_window(win.shown_view);
}

// The port's keys (port_keys.h): true when the press was one of them.
bool take_port_key(const SDL_KeyboardEvent& key)
{
    const port_key action = find_port_key(key.keysym.sym, key.keysym.mod);
    if (action == port_key::none)
        return false;
    // Held down, only the volume keys go on stepping.
    if (!key.repeat || action == port_key::volume_down || action == port_key::volume_up)
        apply_port_key(action, SDL_GetTicks64());
    return true;
}

}  // namespace

void window_pump_events()
{
    if (win.lost)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            machine_request_close();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            if (event.type == SDL_KEYDOWN && is_window_key(event.key)) {
                do_window_key(event.key);
                win.swallowed[code] = true;
                break;
            }
            if (event.type == SDL_KEYDOWN && take_port_key(event.key)) {
                win.swallowed[code] = true;
                break;
            }
            if (event.type == SDL_KEYUP && win.swallowed[code]) {
                win.swallowed[code] = false;
                break;
            }
            send_sdl_key(code, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                machine_request_close();
            } else {
                // Exposed, resized, moved: the next frame is shown whole.
                win.stale = true;
                send_whole_framebuffer();
            }
            if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_ENTER)
                renew_pointer();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && win.fit_due == 0)
                win.fit_due = SDL_GetTicks64() + fit_delay_ms;
            break;
        case SDL_MOUSEMOTION:
            note_pointer_moved(SDL_GetTicks64());
            break;
        default:
            break;
        }
    }
    update_pointer(SDL_GetTicks64(), win.fullscreen);
    check_fit();
    take_screenshot_outcomes();
    show_port_state();
    if (status_changed(SDL_GetTicks64()))
        win.stale = true;  // a paused show's picture is drawn again with the overlay as it is now
    redraw_while_paused();
}
