// The status overlay in the page, drawn by the page's script over the canvas.

#include "web_status.h"

#include "platform/keys/port_status.h"
#include "platform/machine/sound.h"
#include "platform/picture/status_overlay.h"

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

extern "C" {

// Changes whenever the overlay's lines do: the page draws the canvas again then.
EMSCRIPTEN_KEEPALIVE double web_status_generation() { return static_cast<double>(status_generation(now_ms())); }

// The overlay for a canvas of w x h: x, y, width, height, then where its pixels are (bytes R, G,
// B, A as the canvas takes them, alpha not premultiplied); width 0 when nothing shows.
EMSCRIPTEN_KEEPALIVE const int* web_status_image(int w, int h)
{
    static status_image image;
    static int layout[5];
    const char* lines[overlay_most_lines];
    const int count = current_overlay(now_ms(), lines);
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    render_status(lines, count, picture, &image);
    for (uint32_t& p : image.pixels)
        p = (p & 0xFF00FF00u) | (p >> 16 & 0xFF) | (p & 0xFF) << 16;  // 0xAARRGGBB to R, G, B, A
    layout[0] = image.x;
    layout[1] = image.y;
    layout[2] = image.w;
    layout[3] = image.h;
    layout[4] = static_cast<int>(reinterpret_cast<intptr_t>(image.pixels.data()));
    return layout;
}

}  // extern "C"
