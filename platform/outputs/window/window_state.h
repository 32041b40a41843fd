// The one window's state, shared by its life (window.cpp) and its events (window_events.cpp).
// Internal to the window.
#pragma once

#include "window.h"

#include "platform/machine/vga.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

struct window_state {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // the GPU draws; null: the framebuffer path (window_draw.h)
    bool fullscreen = false;
    int display_hz = 0;
    int64_t last_slot = -1;           // the display refresh the last frame went out in
    bool swallowed[SDL_NUM_SCANCODES] = {};  // window keys whose release must not reach the port
    // What the window shows now: a frame that looks the same is not drawn again, and a
    // paused show is drawn again from it.
    std::vector<uint8_t> shown;
    vga_view shown_view{};
    bool stale = true;
    window_options options;
    char title[128] = "";
    // Whether the window is the size SDL takes it for is checked a moment after each change.
    uint64_t fit_due = 0;          // SDL_GetTicks64() of the next check, 0: none
    bool restore_due = false;      // the check after leaving fullscreen restores `windowed`
    SDL_Rect windowed{};           // place and size before fullscreen
    // The display went away: nothing may call SDL's video or Xlib again.
    bool lost = false;
    bool closing = false;             // inside window_close
    bool finishing = false;           // inside window_finish, with the program's status
    int finish_status = 0;
};

extern window_state win;
constexpr uint64_t fit_delay_ms = 250;

// Draws `view` by the window's way to the screen.
void draw_window(const vga_view& view);
// Draws the cleared screen of the mode the card is in, as a mode set shows it.
void show_cleared_screen();

// The output's input: the window's events, its keys among them (window_events.cpp).
void window_pump_events();
