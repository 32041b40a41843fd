// The window drawn through its own framebuffer, where the renderer is a software rasteriser.

#include "window_draw.h"
#include "window_status.h"

#include "platform/picture/compose.h"
#include "platform/picture/row_threads.h"

#include <algorithm>
#include <cstdint>

namespace {

// The rows sent while the picture is drawn, in window rows, in order from the top.
struct sent_rows {
    SDL_Window* window;
    int w, picture_y;
    int count;
    drawn_rows bands[most_row_parts];
};

// What the window's surface holds, so that only the rows that changed are drawn and sent.
struct framebuffer_state {
    compose_plan plan;                // also what the surface holds
    SDL_Rect frame{};                 // where the border was last drawn
    uint32_t outside = 0;             // the colour outside it, as a pixel of the surface
    bool outside_drawn = false;
    void* pixels = nullptr;           // the surface that was drawn into
    int w = 0, h = 0;
    bool update_all = true;           // the display needs all of the surface, not only what changed
    sent_rows sent{};
};

framebuffer_state fb;

// Picture rows sent to the display as their part of the drawing finished.
void send_rows(void* context, int first, int count)
{
    sent_rows& sent = *static_cast<sent_rows*>(context);
    const SDL_Rect rows{0, sent.picture_y + first, sent.w, count};
    SDL_UpdateWindowSurfaceRects(sent.window, &rows, 1);
    if (sent.count < most_row_parts)
        sent.bands[sent.count++] = drawn_rows{rows.y, count};
}

// The rows of `rest` that were not sent, as rectangles into `rects` (room for
// most_row_parts + 1): how many.
int unsent_rows(const sent_rows& sent, const drawn_rows& rest, int w, SDL_Rect* rects)
{
    int count = 0, from = rest.first;
    const int end = rest.first + rest.count;
    for (int i = 0; i <= sent.count && from < end; ++i) {
        const int until = i < sent.count ? std::min(sent.bands[i].first, end) : end;
        if (until > from)
            rects[count++] = SDL_Rect{0, from, w, until - from};
        if (i < sent.count)
            from = std::max(from, sent.bands[i].first + sent.bands[i].count);
    }
    return count;
}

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
    // The border's colour around the frame first: where it changed, every row changed.
    const uint32_t border = map_to_surface(screen_colour(shown.frame, shown.frame.border), surface->format);
    const bool outside_changed = fill_outside_frame(surface, outline, border);
    // With threads to draw, the picture's rows go to the display in parts as they are drawn,
    // where nothing is to be drawn over them afterwards or the whole surface sent.
    const int threads = row_thread_parts();
    const bool in_parts =
        threads > 1 && !fb.update_all && !SDL_MUSTLOCK(surface) && !status_over_surface_due(picture);
    if (outside_changed && !in_parts)
        fb.update_all = true;
    fb.plan.scale.parts = fb.plan.crt.parts = in_parts ? std::min(most_row_parts, threads * 2) : threads;
    fb.sent = sent_rows{window, surface->w, picture.y, 0, {}};
    fb.plan.scale.on_rows = fb.plan.crt.on_rows = in_parts ? rows_drawn_hook{send_rows, &fb.sent} : rows_drawn_hook{};
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const drawn_rows band = draw_shown(shown, colour_map{map_to_surface, surface->format, layout_of(surface->format)}, fb.plan,
                                       static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    SDL_Rect status{};
    const bool status_drawn = draw_status_over_surface(surface, picture, &status);
    // Only the rows that changed go to the display, and the overlay's place, unless it needs
    // the whole window again.
    if (fb.update_all) {
        SDL_UpdateWindowSurface(window);
        fb.update_all = false;
    } else {
        SDL_Rect rects[most_row_parts + 2];
        int count = 0;
        if (in_parts) {
            // What was sent while it was drawn is not sent again: the rest of the band (the
            // border ring's rows), or of the whole surface where the border's colour changed.
            const drawn_rows rest = outside_changed ? drawn_rows{0, surface->h} : band;
            count = unsent_rows(fb.sent, rest, surface->w, rects);
        } else if (band.count > 0) {
            rects[count++] = SDL_Rect{0, band.first, surface->w, band.count};
        }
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
