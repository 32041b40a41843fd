#include "window_draw.h"

#include "platform/picture/compose.h"

#include <cstdint>

drawn_rows (*window_overlay)(const window_canvas& canvas) = nullptr;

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

// A colour as a 32-bit pixel of the window's format.
uint32_t map_to_surface(uint32_t rgb, const void* format)
{
    return SDL_MapRGB(static_cast<const SDL_PixelFormat*>(format), static_cast<uint8_t>(rgb >> 16),
                      static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

void add_band(drawn_rows& band, const drawn_rows& more)
{
    if (more.count <= 0)
        return;
    const int last = band.count > 0 ? SDL_max(band.first + band.count, more.first + more.count) : more.first + more.count;
    band.first = band.count > 0 ? SDL_min(band.first, more.first) : more.first;
    band.count = last - band.first;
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
        fb.outside_drawn = false;
        fb.frame = outline;
        fb.pixels = surface->pixels;
        fb.w = surface->w;
        fb.h = surface->h;
        fb.update_all = true;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
    drawn_rows band =
        draw_shown(shown, colour_map{map_to_surface, surface->format}, fb.plan, pixels, surface->w, surface->h,
                   surface->pitch);
    if (window_overlay) {
        const drawn_rows over = window_overlay({nullptr, pixels, surface->format, surface->w, surface->h, surface->pitch});
        if (over.count > 0) {
            add_band(band, over);
            forget_drawn(fb.plan.scale);  // the next picture is drawn whole, over what was drawn on it
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (fill_outside_frame(surface, outline, map_to_surface(screen_colour(shown.frame, shown.frame.border), surface->format)))
        fb.update_all = true;
    // Only the rows that changed go to the display, unless it needs the whole window again.
    if (fb.update_all) {
        SDL_UpdateWindowSurface(window);
        fb.update_all = false;
    } else if (band.count > 0) {
        const SDL_Rect rows{0, band.first, surface->w, band.count};
        SDL_UpdateWindowSurfaceRects(window, &rows, 1);
    }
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
