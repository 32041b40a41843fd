// The window's events: its close button, its keys (the window's own, the port's, and the rest
// for the emulated keyboard), and what changes its size; and the title that tells the port's
// state.
#include "window_draw.h"
#include "window_fit.h"
#include "window_pointer.h"
#include "window_status.h"
#include "window_state.h"

#include "platform/keys/control_keys.h"
#include "platform/keys/port_status.h"
#include "platform/keys/sdl_keys.h"
#include "platform/machine/output.h"
#include "platform/picture/presentation.h"
#include "platform/picture/screenshot_writer.h"

#include <SDL.h>

#include <chrono>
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
    if (!win.fullscreen || !enter_show_rate_mode())
        SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    start_refreshes();
    win.restore_due = !win.fullscreen;
    win.fit_due = SDL_GetTicks64() + fit_delay_ms;
    win.stale = true;
}

// A window manager answers a change in its own time; what it has not done by now, it will not.
void check_fit()
{
    if (!win.window || win.fit_due == 0 || SDL_GetTicks64() < win.fit_due)
        return;
    // The window manager has placed the window by now: where it opened, for what the viewer
    // changes after.
    if (!win.opened.known)
        win.opened = current_place();
    const bool restore = win.restore_due && win.windowed.w > 0;
    win.fit_due = 0;
    win.restore_due = false;
    if (fit_window(win.window, win.fullscreen, restore ? &win.windowed : nullptr))
        win.stale = true;
}

// What the window shows: the last picture drawn, or before the first one the screen itself.
shown_picture picture_shown()
{
    return win.shown.frame.width != 0 ? win.shown : shown_picture{machine_current_view(), vga_view{}, 0, win.options.crt};
}

// C: the CRT look on or off, at once and in what F12 writes.
void toggle_crt()
{
    win.options.crt = !win.options.crt;
    win.shown.crt = win.options.crt;
    win.stale = true;
    show_status(status_kind::picture, win.options.crt ? "CRT look on" : "CRT look off", SDL_GetTicks64());
}

// B: blended motion on or off, from the next refresh on.
void toggle_motion()
{
    win.options.blend = !win.options.blend;
    show_status(status_kind::motion, win.options.blend ? "motion: blend" : "motion: exact", SDL_GetTicks64());
}

// G: the gentle mode on or off, from the next refresh on; it starts from the picture then shown.
void toggle_gentle()
{
    win.options.gentle = !win.options.gentle;
    forget_gentle(win.gentle);
    win.shown.softened = nullptr;
    win.stale = true;
    show_status(status_kind::picture, win.options.gentle ? "gentle mode on: flashes softened" : "gentle mode off",
                SDL_GetTicks64());
}

void take_screenshot(bool raw)
{
    if (raw) {
        queue_screenshot_raw(picture_shown().frame);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(win.window, &w, &h);
    queue_screenshot_as_seen(picture_shown(), w, h);
}

// Page Down and Page Up: the show goes on from the next part's start, or the one before's,
// after a run-up that takes up to a second or so; meanwhile the window shows the cleared
// screen and the part's name.
void jump(int step)
{
    const char* part = machine_jump_by(step);
    char text[64];
    std::snprintf(text, sizeof text, part ? "part: %s" : "no part after this one", part);
    show_status(status_kind::part, text, SDL_GetTicks64());
    if (part) {
        show_cleared_screen();
        show_timeline_bar(SDL_GetTicks64());
    }
}

// Left and Right: the show goes on from 10 s before or after the time it shows, after a run-up
// as a jump's; meanwhile the window shows the cleared screen, and then the bar at the new time.
void seek(int direction)
{
    constexpr clock_time seek_step = 10000000000;
    if (machine_seek_by(direction * seek_step) < 0)
        return;
    show_cleared_screen();
    show_timeline_bar(SDL_GetTicks64());
}

// A control key (control_keys.h): the window's own controls here, the port's through port_keys.
void do_control_key(control_key control, uint16_t modifiers)
{
    switch (control) {
    case control_key::crt:
        toggle_crt();
        break;
    case control_key::motion:
        toggle_motion();
        break;
    case control_key::gentle:
        toggle_gentle();
        break;
    case control_key::fullscreen:
        toggle_fullscreen();
        break;
    case control_key::screenshot:
        take_screenshot((modifiers & KMOD_SHIFT) != 0);
        break;
    case control_key::next_part:
        jump(1);
        break;
    case control_key::previous_part:
        jump(-1);
        break;
    case control_key::seek_back:
        seek(-1);
        break;
    case control_key::seek_forward:
        seek(1);
        break;
    default:
        apply_port_key(port_key_of(control), SDL_GetTicks64());
        break;
    }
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
    if (!win.window || !win.stale || !machine_is_paused() || win.shown.frame.width == 0)
        return;
    win.stale = false;
    draw_window(win.shown);
}

// The control keys (control_keys.h): true when the press was one of them, which the show
// then never sees.
bool take_control_key(const SDL_KeyboardEvent& key)
{
    const control_key control = find_control_key(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    if (control == control_key::none)
        return false;
    if (!key.repeat || control_key_repeats(control)) {
        machine_log_control(name_control_key(control));
        do_control_key(control, key.keysym.mod);
    }
    return true;
}

}  // namespace

// With --refresh auto, fullscreen in a display mode at the show's own rate (70 Hz, or 140)
// where the display offers one, so that each frame is shown once (or twice); else on the
// desktop as it is.
bool enter_show_rate_mode()
{
    constexpr int most_modes = 128;
    const int display = SDL_GetWindowDisplayIndex(win.window);
    SDL_DisplayMode desktop;
    if (win.options.keep_refresh || display < 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0)
        return false;
    SDL_DisplayMode modes[most_modes];
    display_mode_rate rates[most_modes];
    int count = 0;
    for (int i = 0; i < SDL_GetNumDisplayModes(display) && count < most_modes; ++i)
        if (SDL_GetDisplayMode(display, i, &modes[count]) == 0) {
            rates[count] = {modes[count].w, modes[count].h, static_cast<double>(modes[count].refresh_rate)};
            ++count;
        }
    const int chosen = choose_show_rate_mode(rates, count, desktop.w, desktop.h);
    return chosen >= 0 && SDL_SetWindowDisplayMode(win.window, &modes[chosen]) == 0 &&
           SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN) == 0;
}

void window_pump_events()
{
    if (win.lost)
        return;
    // The show asks several times a frame (at its waits, its wakes and its keyboard polls);
    // the display's events are read at most once every events_interval, each read being a
    // round of system calls with the display.
    const auto now = std::chrono::steady_clock::now();
    if (now - win.events_read < events_interval)
        return;
    win.events_read = now;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            machine_request_close();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            if (event.type == SDL_KEYDOWN && take_control_key(event.key)) {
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
            if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                start_refreshes();  // another display, perhaps at another rate
            break;
        case SDL_MOUSEMOTION:
            note_pointer_moved(SDL_GetTicks64());
            show_timeline_bar(SDL_GetTicks64());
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
