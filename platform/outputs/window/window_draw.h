// The two ways the window draws the screen: the GPU through SDL's renderer (window_gpu.cpp),
// or, where the renderer is a software rasteriser (OpenGL on a machine without a GPU or on
// Xvfb; Direct3D on Windows' Basic Render Driver or Wine's on such an OpenGL), the
// window's own framebuffer with the scaling done here (window_framebuffer.cpp), which costs a
// fraction of what the rasteriser does. Internal to the window.
#pragma once

#include "platform/machine/vga_view.h"
#include "platform/picture/compose.h"

#include <SDL.h>

// The probes that choose the path: OpenGL's renderer name (of the current context, or null),
// whether such a name is a rasteriser on the CPU; on Windows, whether SDL's Direct3D renderer `name` draws on the CPU, and before
// any renderer, whether Wine's Direct3D would (window_direct3d.cpp).
const char* current_gl_renderer();
bool is_software_gl_name(const char* name);
#ifdef _WIN32
bool direct3d_is_software(SDL_Renderer* renderer, const char* name);
bool wine_draws_direct3d_in_software();
#endif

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
