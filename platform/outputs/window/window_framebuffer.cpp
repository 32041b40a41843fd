// The window drawn through its own framebuffer, where the renderer is a software rasteriser.

#include "window_draw.h"
#include "window_status.h"

#include "platform/picture/compose.h"
#include "platform/picture/row_threads.h"

#include <cstdint>

namespace {

// What the window's surface holds, so that only the rows that changed are drawn and sent.
struct framebuffer_state {
    compose_plan plan;                // also what the surface holds
    SDL_Rect frame{};                 // where the border was last drawn
    uint32_t outside = 0;             // the colour outside it, as a pixel of the surface
    bool outside_drawn = false;
    void* pixels = nullptr;           // the surface that was drawn into
    int w = 0, h = 0;
    bool update_all = true;           // the display needs all of the surface, not only what changed
};

framebuffer_state fb;

SDL_Rect to_sdl(const screen_rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Where the surface's pixels hold each colour.
pixel_layout layout_of(const SDL_PixelFormat* format)
{
    return pixel_layout{format->Rshift / 8, format->Gshift / 8, format->Bshift / 8, 0};
}

// A colour as a 32-bit pixel of the window's format.
uint32_t map_to_surface(uint32_t rgb, const void* format)
{
    return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), static_cast<uint8_t>(rgb >> 16),
                      static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The border's colour fills the window outside the frame too, as a monitor's overscan fills
// the screen around the picture: no black slivers where the window is not exactly 4:3.
// True when it drew.
bool fill_outside_frame(SDL_Surface* surface, const SDL_Rect& frame, uint32_t colour)
{
    if (fb.outside_drawn && colour == fb.outside)
        return false;
    const SDL_Rect sides[4] = {
        {0, 0, surface->w, frame.y},
        {0, frame.y + frame.h, surface->w, surface->h - frame.y - frame.h},
        {0, frame.y, frame.x, frame.h},
        {frame.x + frame.w, frame.y, surface->w - frame.x - frame.w, frame.h},
    };
    for (const SDL_Rect& side : sides)
        if (side.w > 0 && side.h > 0)
            SDL_FillRect(surface, &side, colour);
    fb.outside = colour;
    fb.outside_drawn = true;
    return true;
}

}  // namespace

void draw_to_framebuffer(SDL_Window* window, const shown_picture& shown)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4)
        return;
    screen_rect picture, frame;
    fit_screen(surface->w, surface->h, &picture, &frame);
    const SDL_Rect outline = to_sdl(frame);
    if (SDL_memcmp(&outline, &fb.frame, sizeof outline) != 0 || surface->pixels != fb.pixels || surface->w != fb.w ||
        surface->h != fb.h) {
        // A new or resized surface holds nothing of what was drawn.
        forget_drawn(fb.plan.scale);
        forget_status_surface();
        fb.outside_drawn = false;
        fb.frame = outline;
        fb.pixels = surface->pixels;
        fb.w = surface->w;
        fb.h = surface->h;
        fb.update_all = true;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    fb.plan.scale.parts = fb.plan.crt.parts = row_thread_parts();
    const drawn_rows band = draw_shown(shown, colour_map{map_to_surface, surface->format, layout_of(surface->format)}, fb.plan,
                                       static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    const uint32_t border = map_to_surface(screen_colour(shown.frame, shown.frame.border), surface->format);
    if (fill_outside_frame(surface, outline, border))
        fb.update_all = true;
    SDL_Rect status{};
    const bool status_drawn = draw_status_over_surface(surface, picture, &status);
    // Only the rows that changed go to the display, and the overlay's place, unless it needs
    // the whole window again.
    if (fb.update_all) {
        SDL_UpdateWindowSurface(window);
        fb.update_all = false;
    } else {
        SDL_Rect rects[2];
        int count = 0;
        if (band.count > 0)
            rects[count++] = SDL_Rect{0, band.first, surface->w, band.count};
        if (status_drawn)
            rects[count++] = status;
        if (count > 0)
            SDL_UpdateWindowSurfaceRects(window, rects, count);
    }
    // SDL has sent the surface (it waits for the X server): the surface holds the picture
    // alone again, as the row-by-row drawing expects.
    restore_under_status(surface);
}

void send_whole_framebuffer() { fb.update_all = true; }

void forget_framebuffer()
{
    fb.frame = SDL_Rect{};
    fb.pixels = nullptr;
    fb.outside_drawn = false;
    forget_drawn(fb.plan.scale);
    fb.update_all = true;
}
