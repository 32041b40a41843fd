// The page's picture: the frames kept for the display's refreshes, drawn at each refresh.

#include "web_picture.h"

#include "platform/keys/port_status.h"
#include "platform/machine/clock_web.h"
#include "platform/picture/compose.h"
#include "platform/picture/gentle.h"
#include "platform/picture/kept_frames.h"
#include "platform/picture/presentation.h"
#include "platform/picture/scale.h"
#include "platform/picture/screen_hash.h"
#include "platform/picture/screenshot.h"

#include <emscripten.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

// The page's side (page.js, Module.page): the picture and its border ring as the canvas is to
// show them, drawn into a w x h picture of the page's size (rows `first` to first + count - 1
// changed since the last), the frame it shows (with the weight of the one before mixed in) and
// that frame's hash.
EM_JS(void, page_show_frame,
      (const uint8_t* rgba, int w, int h, int first, int count, double frame, int older_weight, const char* hash), {
          Module.page.showFrame(HEAPU8, rgba, w, h, first, count, frame, older_weight, hash ? UTF8ToString(hash) : null);
      });

namespace {

// A refresh's picture is chosen at its animation frame, a refresh before it scans out; the show
// hands its frames over in the page's timers, which come late by a few milliseconds.
constexpr int64_t timer_margin = 4000000;
constexpr int recent_hashes = 16;

struct page_picture {
    page_picture_options options;
    kept_frames kept;
    uint32_t generation = 0;
    refresh_clock refreshes;
    bool refreshes_started = false;
    presentation rule;
    refresh_picture shown;
    int canvas_w = 0, canvas_h = 0;  // the page's size the picture is drawn for
    std::vector<uint32_t> canvas;   // the picture as the canvas takes it: bytes R, G, B, A
    compose_plan plan;              // and what it holds, so that only what changes is drawn
    std::vector<uint32_t> seen;     // the picture drawn anew, for the tests
    gentle_state gentle;                 // the gentle mode's softening
    std::vector<uint32_t> gentle_target;  // the show's picture it follows
    struct {
        int64_t n;
        uint64_t hash;
    } hashes[recent_hashes] = {};
    double handing_ms = 0;
};

page_picture page;

uint32_t to_canvas(uint32_t rgb, const void*) { return canvas_colour(rgb); }

// The canvas's pixels: bytes R, G, B and an opaque A.
const colour_map canvas_map{to_canvas, nullptr, pixel_layout{0, 1, 2, 0xFF000000u}};

shown_picture what_is_shown(const refresh_picture& picture)
{
    shown_picture shown = picture.shown();
    shown.crt = page.options.crt;
    if (page.options.gentle && !page.gentle.shown.empty() && page.gentle.meter.w == shown.frame.width &&
        page.gentle.meter.h == shown.frame.height)
        shown.softened = page.gentle.shown.data();
    return shown;
}

// The gentle mode follows the show's picture at every refresh: true when what it presents
// changed.
bool soften(const refresh_picture& picture, int64_t scan_out)
{
    shown_picture shown = picture.shown();
    const size_t count = static_cast<size_t>(shown.frame.width) * shown.frame.height;
    page.gentle_target.resize(count);
    make_shown_pixels(shown, page.gentle_target.data());
    bool changed = false;
    soften_picture(page.gentle, page.gentle_target.data(), shown.frame.width, shown.frame.height, scan_out, &changed);
    return changed;
}

const char* hash_of(int64_t n, char* text, size_t size)
{
    for (const auto& h : page.hashes)
        if (h.n == n) {
            std::snprintf(text, size, "%016" PRIx64, h.hash);
            return text;
        }
    return nullptr;
}

// The picture through the DAC (two frames mixed for blended motion, or the CRT look) scaled to
// the page's size in the canvas's byte order: only what changed since the last is drawn again.
void hand_to_page(const refresh_picture& picture)
{
    const double start = emscripten_get_now();
    char hash[20];
    const char* frame_hash = page.options.hashes ? hash_of(picture.frame->number, hash, sizeof hash) : nullptr;
    const shown_picture shown = what_is_shown(picture);
    page.canvas.resize(static_cast<size_t>(page.canvas_w) * page.canvas_h);
    const drawn_rows rows = draw_shown(shown, canvas_map, page.plan, reinterpret_cast<uint8_t*>(page.canvas.data()),
                                       page.canvas_w, page.canvas_h, page.canvas_w * 4);
    page_show_frame(reinterpret_cast<const uint8_t*>(page.canvas.data()), page.canvas_w, page.canvas_h, rows.first,
                    rows.count, static_cast<double>(picture.frame->number), shown.older_weight, frame_hash);
    page.handing_ms += emscripten_get_now() - start;
}

}  // namespace

void start_page_picture(const page_picture_options& options)
{
    page.options = options;
    for (auto& h : page.hashes)
        h.n = -1;
}

void keep_page_frame(int64_t n, const vga_view& view, clock_time from, clock_time until)
{
    keep_frame(page.kept, n, view, from, until, page.generation);
    if (page.options.hashes)
        page.hashes[n % recent_hashes] = {n, hash_screen(view)};
}

void note_page_mode() { ++page.generation; }

double page_picture_ms() { return page.handing_ms; }

extern "C" {

// A refresh of the display (requestAnimationFrame, its time stamp) on a canvas of w x h: what
// the canvas is to show at the next one, by the presentation rule, the stamps keeping its
// refresh clock.
EMSCRIPTEN_KEEPALIVE void web_refresh(double stamp_ms, int w, int h)
{
    // The picture is drawn at the page's size: a page of another size, another picture.
    if (w != page.canvas_w || h != page.canvas_h)
        page.shown = refresh_picture{};
    page.canvas_w = w;
    page.canvas_h = h;
    const int64_t stamp = static_cast<int64_t>(stamp_ms * 1e6);
    if (!page.refreshes_started) {
        start_refresh_clock(page.refreshes, 0, stamp);
        page.refreshes_started = true;
    }
    note_refresh(page.refreshes, stamp);
    if (page.kept.count == 0)
        return;
    const double period = page.refreshes.period;
    // Whole milliseconds, so that the latency stays as the fit of the period wavers.
    page.rule.lead = (static_cast<int64_t>(period) / 1000000 + 1) * 1000000 + timer_margin;
    const int64_t scan_out = refresh_after(page.refreshes, stamp + static_cast<int64_t>(period / 2));
    const int64_t on_show_clock = scan_out + clock_web_page_now() - static_cast<int64_t>(emscripten_get_now() * 1e6);
    const refresh_picture picture =
        choose_refresh_picture(page.kept, page.rule, on_show_clock, period, page.options.blend);
    bool same = same_picture(picture, page.shown);
    page.shown = picture;
    if (page.options.gentle && picture.frame && soften(picture, scan_out))
        same = false;
    if (!same && picture.frame)
        hand_to_page(picture);
}

// F12: the screen as the page shows it on a canvas of w x h; Shift+F12: the frame itself.
EMSCRIPTEN_KEEPALIVE void web_screenshot(int raw, int w, int h)
{
    if (!page.shown.frame)
        return;
    screenshot_outcome outcome;
    if (raw)
        write_screenshot_raw(page.shown.frame->view, &outcome);
    else
        write_screenshot_as_seen(what_is_shown(page.shown), w, h, &outcome);
    // A line of the status overlay, as in the window.
    if (!outcome.text.empty())
        show_status(status_kind::screenshot, outcome.text.c_str(), static_cast<uint64_t>(emscripten_get_now()));
}

// The picture the canvas shows now drawn anew at the page's size of w x h, as the canvas takes
// it (the tests compare the two); null before the first.
EMSCRIPTEN_KEEPALIVE const uint32_t* web_seen_picture(int w, int h)
{
    if (!page.shown.frame || w <= 0 || h <= 0)
        return nullptr;
    compose_plan plan;
    page.seen.assign(static_cast<size_t>(w) * h, 0);
    draw_shown(what_is_shown(page.shown), canvas_map, plan, reinterpret_cast<uint8_t*>(page.seen.data()), w, h, w * 4);
    return page.seen.data();
}

// C: the CRT look on or off, from the next refresh on; 1 when it is on now.
EMSCRIPTEN_KEEPALIVE int web_toggle_crt()
{
    page.options.crt = !page.options.crt;
    page.shown = refresh_picture{};
    show_status(status_kind::picture, page.options.crt ? "CRT look on" : "CRT look off",
                static_cast<uint64_t>(emscripten_get_now()));
    return page.options.crt ? 1 : 0;
}

// G: the gentle mode on or off, from the next refresh on; 1 when it is on now.
EMSCRIPTEN_KEEPALIVE int web_toggle_gentle()
{
    page.options.gentle = !page.options.gentle;
    forget_gentle(page.gentle);
    page.shown = refresh_picture{};
    show_status(status_kind::picture, page.options.gentle ? "gentle mode on: flashes softened" : "gentle mode off",
                static_cast<uint64_t>(emscripten_get_now()));
    return page.options.gentle ? 1 : 0;
}

// B: blended motion on or off, from the next refresh on; 1 when it is on now.
EMSCRIPTEN_KEEPALIVE int web_toggle_motion()
{
    page.options.blend = !page.options.blend;
    show_status(status_kind::motion, page.options.blend ? "motion: blend" : "motion: exact",
                static_cast<uint64_t>(emscripten_get_now()));
    return page.options.blend ? 1 : 0;
}

}  // extern "C"
