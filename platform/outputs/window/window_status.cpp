// The status overlay and the timeline bar in the window, drawn over the picture.

#include "window_status.h"
#include "window_state.h"

#include "platform/keys/port_status.h"
#include "platform/machine/clock.h"
#include "platform/picture/status_overlay.h"
#include "platform/picture/timeline_bar.h"

#include <vector>

namespace {

// How long the bar shows after a seek, a jump or a move of the pointer, and how often it is
// drawn anew meanwhile, the time going on.
constexpr uint64_t timeline_shown_ms = 2000;
constexpr uint64_t timeline_step_ms = 250;

// One panel over the picture: the status lines or the timeline bar.
struct window_status {
    uint64_t generation = ~uint64_t{0};  // of what was last drawn
    const char* lines[overlay_most_lines] = {};
    int count = 0;
    screen_rect picture{};               // the image below was laid out for this picture
    status_image image;
    bool image_stale = true;
    // Framebuffer: what the overlay covers, and where the last one went.
    std::vector<uint32_t> under;
    SDL_Rect drawn{};
    bool restored = true;
    // GPU: the image as a texture.
    SDL_Texture* texture = nullptr;
    bool texture_stale = true;
};

window_status st;
window_status bar;
uint64_t bar_until_ms = 0;  // SDL_GetTicks64() until which the bar shows

// What the bar shows now: 0 when hidden, else a count that changes as its drawing does.
uint64_t bar_generation(uint64_t now)
{
    if (now >= bar_until_ms || win.options.timeline.length_ms <= 0)
        return 0;
    return 1 + static_cast<uint64_t>(clock_now() / 1000000) / timeline_step_ms;
}

bool same_rect(const screen_rect& a, const screen_rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The image for the lines showing now, laid out for `picture`.
const status_image& current_image(const screen_rect& picture)
{
    const uint64_t now = SDL_GetTicks64();
    const uint64_t generation = status_generation(now);
    if (generation != st.generation) {
        st.generation = generation;
        st.count = current_overlay(now, st.lines);
        st.image_stale = true;
    }
    if (st.image_stale || !same_rect(picture, st.picture)) {
        render_status(st.lines, st.count, picture, &st.image);
        st.picture = picture;
        st.image_stale = false;
        st.texture_stale = true;
    }
    return st.image;
}

const status_image& current_bar(const screen_rect& picture)
{
    const uint64_t generation = bar_generation(SDL_GetTicks64());
    if (generation != bar.generation || !same_rect(picture, bar.picture)) {
        bar.generation = generation;
        bar.picture = picture;
        bar.image = status_image{};
        if (generation != 0)
            render_timeline_bar(win.options.timeline, clock_now() / 1000000, picture, &bar.image);
        bar.texture_stale = true;
    }
    return bar.image;
}

// An empty rectangle adds nothing. With the last overlay 300 wide and the new one 200 at the same
// corner, the result is 300 wide, so the old one's end is sent too.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b)
{
    if (a.w <= 0 || a.h <= 0)
        return b;
    if (b.w <= 0 || b.h <= 0)
        return a;
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

}  // namespace

namespace {

SDL_Rect draw_panel_over_surface(window_status& st, const status_image& image, SDL_Surface* surface)
{
    SDL_Rect box{image.x, image.y, image.w, image.h};
    SDL_Rect surface_rect{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&box, &surface_rect, &box))
        box = SDL_Rect{};
    const SDL_Rect changed = unite(st.drawn, box);
    st.drawn = box;
    if (box.w > 0) {
        st.under.resize(static_cast<size_t>(box.w) * box.h);
        for (int y = 0; y < box.h; ++y)
            SDL_memcpy(st.under.data() + static_cast<size_t>(y) * box.w,
                       static_cast<uint8_t*>(surface->pixels) + (box.y + y) * surface->pitch + box.x * 4,
                       static_cast<size_t>(box.w) * 4);
        blend_status(image, static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
        st.restored = false;
    }
    return changed;
}

void restore_under_panel(window_status& st, SDL_Surface* surface)
{
    if (st.restored)
        return;
    const SDL_Rect& box = st.drawn;
    for (int y = 0; y < box.h; ++y)
        SDL_memcpy(static_cast<uint8_t*>(surface->pixels) + (box.y + y) * surface->pitch + box.x * 4,
                   st.under.data() + static_cast<size_t>(y) * box.w, static_cast<size_t>(box.w) * 4);
    st.restored = true;
}

void draw_panel_with_renderer(window_status& st, const status_image& image, SDL_Renderer* renderer)
{
    if (image.w <= 0)
        return;
    if (st.texture_stale && st.texture) {
        SDL_DestroyTexture(st.texture);
        st.texture = nullptr;
    }
    if (!st.texture) {
        st.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.w, image.h);
        if (!st.texture)
            return;
        SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(st.texture, nullptr, image.pixels.data(), image.w * 4);
        st.texture_stale = false;
    }
    const SDL_Rect to{image.x, image.y, image.w, image.h};
    SDL_RenderCopy(renderer, st.texture, nullptr, &to);
}

void forget_panel_texture(window_status& st, bool lost)
{
    if (st.texture && !lost)
        SDL_DestroyTexture(st.texture);
    st.texture = nullptr;
    st.texture_stale = true;
    st.drawn = SDL_Rect{};
    st.restored = true;
}

}  // namespace

void show_timeline_bar(uint64_t now_ms) { bar_until_ms = now_ms + timeline_shown_ms; }

bool status_changed(uint64_t now_ms)
{
    return status_generation(now_ms) != st.generation || bar_generation(now_ms) != bar.generation;
}

bool draw_status_over_surface(SDL_Surface* surface, const screen_rect& picture, SDL_Rect* changed)
{
    const SDL_Rect lines = draw_panel_over_surface(st, current_image(picture), surface);
    *changed = unite(lines, draw_panel_over_surface(bar, current_bar(picture), surface));
    return changed->w > 0 && changed->h > 0;
}

bool status_over_surface_due(const screen_rect& picture)
{
    return st.drawn.w > 0 || bar.drawn.w > 0 || current_image(picture).w > 0 || current_bar(picture).w > 0;
}

// In the order opposite to the drawing's, so that where the panels meet the picture comes back.
void restore_under_status(SDL_Surface* surface)
{
    restore_under_panel(bar, surface);
    restore_under_panel(st, surface);
}

void forget_status_surface()
{
    for (window_status* panel : {&st, &bar}) {
        panel->drawn = SDL_Rect{};
        panel->restored = true;
    }
}

void draw_status_with_renderer(SDL_Renderer* renderer, const screen_rect& picture)
{
    draw_panel_with_renderer(st, current_image(picture), renderer);
    draw_panel_with_renderer(bar, current_bar(picture), renderer);
}

void forget_status_texture(bool lost)
{
    forget_panel_texture(st, lost);
    forget_panel_texture(bar, lost);
}
