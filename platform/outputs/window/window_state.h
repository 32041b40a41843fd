// The one window's state, shared by its life (window.cpp) and its events (window_events.cpp).
// Internal to the window.
#pragma once

#include "window.h"

#include "platform/machine/vga_view.h"
#include "platform/picture/compose.h"
#include "platform/picture/gentle.h"
#include "platform/picture/kept_frames.h"
#include "platform/picture/presentation.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

struct window_state {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the GPU draws; null: the framebuffer path (window_draw.h)
    bool fullscreen = false;
    bool swallowed[SDL_NUM_SCANCODES] = {};  // window keys whose release must not reach the port
    // When the display refreshes and which frame each refresh shows (window_refresh.cpp).
    kept_frames kept;
    refresh_clock refreshes;
    presentation rule;
    bool vsync = false;               // the renderer's present returns at the display's refresh
    int mode_hz = 0;                  // the display mode's rate, 0 when it does not say
    clock_time draw_cost = 0;         // what drawing a picture takes, on average
    clock_time longest_draw = 0;      // of late, for the lead (window_refresh.cpp)
    clock_time last_scan_out = 0;     // of the refresh drawn last, on the display's clock
    uint32_t generation = 0;          // mode sets so far
    // What the window shows now: a picture that looks the same is not drawn again, and a
    // paused show is drawn again from it.
    refresh_picture picture;
    shown_picture shown{};
    bool stale = true;
    // The gentle mode's softening: what it presented last, and the show's picture it follows.
    gentle_state gentle;
    std::vector<uint32_t> gentle_target;
    window_options options;
    char title[128] = "";
    // Whether the window is the size SDL takes it for is checked a moment after each change.
    uint64_t fit_due = 0;          // SDL_GetTicks64() of the next check, 0: none
    std::chrono::steady_clock::time_point events_read{};  // when the display's events were last read
    bool restore_due = false;      // the check after leaving fullscreen restores `windowed`
    SDL_Rect windowed{};           // place and size before fullscreen
    window_place opened, last;     // window.h
    // The display went away: nothing may call SDL's video or Xlib again.
    bool lost = false;
    bool closing = false;             // inside window_close
    bool finishing = false;           // inside window_finish, with the program's status
    int finish_status = 0;
};

extern window_state win;
constexpr uint64_t fit_delay_ms = 250;
constexpr std::chrono::microseconds events_interval{2000};

// Draws `shown` by the window's way to the screen.
void draw_window(const shown_picture& shown);

// The display's refreshes (window_refresh.cpp): their clock started for the window's display
// mode; the show's sleep, during which each refresh gets its frame; the newest frame drawn at
// once (a mode set's cleared screen, a window just opened).
void start_refreshes();
void window_sleep_until(clock_time t);
void draw_newest_frame();
// Draws the cleared screen of the mode the card is in, as a mode set shows it.
void show_cleared_screen();
// The window's place now (in fullscreen, the one it had before).
window_place current_place();

// The output's input: the window's events, its keys among them (window_events.cpp).
void window_pump_events();
// Fullscreen in a display mode at the show's rate, unless --refresh keep or none is offered:
// false when the window did not change its mode.
bool enter_show_rate_mode();
