// The status overlay in the window (platform/picture/status_overlay.h): drawn over the
// finished picture, after the border, by either drawing path, and never into what the
// screenshots write. Internal to the window.
#pragma once

#include "platform/picture/scale.h"

#include <SDL.h>

#include <cstdint>

// The timeline bar shows for two seconds from now (a seek, a jump, a move of the pointer).
void show_timeline_bar(uint64_t now_ms);

// True when the lines to show have changed since the window last drew them (one came, one
// went): the window draws again even where the show's frame is the same.
bool status_changed(uint64_t now_ms);

// The framebuffer path: blends the overlay into the surface, keeping what lies under it, and
// gives the rectangle the display needs again (the overlay's, or where the last one was);
// false when there is none. restore_under_status puts the surface back as the picture left it,
// once the surface is sent, so that the next frame's rows are drawn over the picture alone.
bool draw_status_over_surface(SDL_Surface* surface, const screen_rect& picture, SDL_Rect* changed);
void restore_under_status(SDL_Surface* surface);
// Whether draw_status_over_surface would draw or clear anything over a picture at `picture`.
bool status_over_surface_due(const screen_rect& picture);
// The surface is new (the window opened or resized): nothing of the overlay is on it.
void forget_status_surface();

// The GPU path: copies the overlay, as a texture of its own, over what the renderer has drawn.
void draw_status_with_renderer(SDL_Renderer* renderer, const screen_rect& picture);
// The renderer goes (`lost`: with the display, not to be touched): its texture with it.
void forget_status_texture(bool lost);
