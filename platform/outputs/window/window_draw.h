// The two ways the window draws the screen: the GPU through SDL's renderer (window_gpu.cpp),
// or, where the only OpenGL is a software rasteriser (a machine without a GPU, Xvfb), the
// window's own framebuffer with the scaling done here (window_framebuffer.cpp), which costs a
// fraction of what the rasteriser does. Internal to the window.
#pragma once

#include "platform/machine/vga.h"
#include "platform/picture/compose.h"

#include <SDL.h>

// For a window just opened: SDL's renderer when the GPU is to draw (presenting in step with
// the display's refreshes where it can), else null, and the framebuffer path draws.
// DEMO_PRESENTATION=gpu or framebuffer chooses by hand.
SDL_Renderer* open_gpu_drawing(SDL_Window* window);
// Whether the renderer's present waits for the display's refresh.
bool renderer_waits_for_refresh(SDL_Renderer* renderer);
void draw_with_renderer(SDL_Renderer* renderer, const shown_picture& shown);
// Destroys the renderer and its textures; `lost`: they went with the display and may not be
// touched.
void close_gpu_drawing(SDL_Renderer* renderer, bool lost);

void draw_to_framebuffer(SDL_Window* window, const shown_picture& shown);
// The display needs all of the framebuffer again (exposed, resized, moved).
void send_whole_framebuffer();
// The window is gone: a new one's framebuffer holds nothing drawn.
void forget_framebuffer();

// What is drawn over the finished picture before it goes to the screen (the status overlay),
// on either path: into the framebuffer's pixels (of `format`, `pitch` bytes a row), or through
// the renderer.
struct window_canvas {
    SDL_Renderer* renderer;         // the GPU path; null on the framebuffer path
    uint8_t* pixels;                // the framebuffer path: w x h pixels
    const SDL_PixelFormat* format;
    int w, h, pitch;
};
// Null, or what draws over the picture: it returns the framebuffer rows it wrote to. When what
// it draws changes, it sets win.stale (window_state.h), so that the next refresh draws the
// picture anew, under it or without it.
extern drawn_rows (*window_overlay)(const window_canvas& canvas);
