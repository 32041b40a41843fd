// The status overlay and the timeline bar in the page, drawn by the page's script over the canvas.

#include "web_status.h"
#include "web_show.h"

#include "platform/keys/port_status.h"
#include "platform/machine/clock.h"
#include "platform/machine/sound.h"
#include "platform/picture/status_overlay.h"
#include "platform/picture/timeline_bar.h"

#include <emscripten.h>

#include <cmath>

EM_JS(void, page_keep_settings, (double volume, int muted), { Module.page.keepSettings(volume, muted); });

namespace {

struct kept_settings {
    bool known = false;
    float volume = 0;
    bool muted = false;
};
kept_settings kept;

uint64_t now_ms() { return static_cast<uint64_t>(emscripten_get_now()); }

// As in the window: the bar shows for two seconds after a seek, a jump or a move of the
// pointer, drawn anew each quarter second of the show's time meanwhile.
constexpr uint64_t timeline_shown_ms = 2000;
constexpr uint64_t timeline_step_ms = 250;
uint64_t bar_until_ms = 0;
// The page's own control bar, with its timeline, is up over the picture: this one stays away.
bool controls_shown = false;

uint64_t bar_generation(uint64_t now)
{
    if (controls_shown || now >= bar_until_ms || web_show_timeline_parts().length_ms <= 0)
        return 0;
    return 1 + static_cast<uint64_t>(clock_now() / 1000000) / timeline_step_ms;
}

struct panel_generations {
    uint64_t lines = ~uint64_t{0}, bar = ~uint64_t{0};
    uint64_t count = 0;  // goes up whenever either changes
};
panel_generations generations;

// The two panels' images, in the layout web_status_image hands over.
const int* lay_out_panel(status_image& image, int* layout)
{
    for (uint32_t& p : image.pixels)
        p = (p & 0xFF00FF00u) | (p >> 16 & 0xFF) | (p & 0xFF) << 16;  // 0xAARRGGBB to R, G, B, A
    layout[0] = image.x;
    layout[1] = image.y;
    layout[2] = image.w;
    layout[3] = image.h;
    layout[4] = static_cast<int>(reinterpret_cast<intptr_t>(image.pixels.data()));
    return layout;
}

}  // namespace

void keep_page_settings()
{
    const float volume = sound_volume();
    const bool muted = sound_muted();
    if (!kept.known) {
        kept = {true, volume, muted};  // as the page started: nothing changed yet
        return;
    }
    if (std::fabs(volume - kept.volume) < 0.05f && muted == kept.muted)
        return;
    kept = {true, volume, muted};
    page_keep_settings(std::round(volume * 10) / 10, muted ? 1 : 0);
}

void show_page_timeline_bar() { bar_until_ms = now_ms() + timeline_shown_ms; }

extern "C" {

// Changes whenever the overlay's lines or the bar do: the page draws the canvas again then.
EMSCRIPTEN_KEEPALIVE double web_status_generation()
{
    const uint64_t now = now_ms();
    const uint64_t lines = status_generation(now), bar = bar_generation(now);
    if (lines != generations.lines || bar != generations.bar)
        generations = panel_generations{lines, bar, generations.count + 1};
    return static_cast<double>(generations.count);
}

// A panel over the picture for a canvas of w x h, the overlay's lines (0) or the timeline bar
// (1): x, y, width, height, then where its pixels are (bytes R, G, B, A as the canvas takes
// them, alpha not premultiplied); width 0 when nothing shows.
EMSCRIPTEN_KEEPALIVE const int* web_status_image(int w, int h, int panel)
{
    static status_image images[2];
    static int layouts[2][5];
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    const int i = panel == 1 ? 1 : 0;
    if (i == 0) {
        const char* lines[overlay_most_lines];
        const int count = current_overlay(now_ms(), lines);
        render_status(lines, count, picture, &images[0]);
    } else {
        images[1] = status_image{};
        if (bar_generation(now_ms()) != 0)
            render_timeline_bar(web_show_timeline_parts(), clock_now() / 1000000, picture, &images[1]);
    }
    return lay_out_panel(images[i], layouts[i]);
}

// The page's control bar came up (1) or went (0).
EMSCRIPTEN_KEEPALIVE void web_set_controls_shown(int shown) { controls_shown = shown != 0; }

}  // extern "C"
