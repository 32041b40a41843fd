// The show's timeline for the page's own controls (page_show.js, the keys): where the show
// stands, its parts, and the seeks, jumps and pause the page asks for.

#include "web_show.h"
#include "web_status.h"

#include "platform/keys/control_keys.h"
#include "platform/keys/port_status.h"
#include "platform/machine/clock.h"
#include "platform/machine/output.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

EM_JS(void, page_show_sought, (double ms), { Module.page.sought(ms); });

namespace {

struct show_info {
    timeline_parts timeline;
    const char* const* ids = nullptr;
    bool jumps = false;
    std::string json;
};
show_info show;

// A name as a JSON string: the parts' names are plain ASCII, quotes and backslashes escaped.
void add_json_string(std::string& out, const char* text)
{
    out += '"';
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    out += '"';
}

int64_t show_ms() { return clock_now() / 1000000; }

uint64_t page_now_ms() { return static_cast<uint64_t>(emscripten_get_now()); }

// As in the window: the show goes on from `ms` later (or earlier) after a run-up in virtual
// time, and the bar shows the time sought.
bool seek_show(clock_time ms)
{
    const clock_time sought = show.jumps ? machine_seek_by(ms * 1000000) : -1;
    if (sought < 0)
        return false;
    page_show_sought(static_cast<double>(sought / 1000000));
    show_page_timeline_bar();
    return true;
}

// From the start of the part `step` parts on, its name in the overlay; the bar shows too.
bool jump_show(int step)
{
    const char* part = show.jumps ? machine_jump_by(step) : nullptr;
    char text[64];
    std::snprintf(text, sizeof text, part ? "part: %s" : "no part after this one", part);
    show_status(status_kind::part, text, page_now_ms());
    if (part)
        show_page_timeline_bar();
    return part != nullptr;
}

// The window's steps: 10 s a seek.
constexpr clock_time seek_step_ms = 10000;

}  // namespace

void set_web_show(const timeline_parts& timeline, const char* const* ids, bool jumps)
{
    show = show_info{timeline, ids, jumps, std::string()};
    std::string& json = show.json;
    json = "{\"parts\":[";
    for (int i = 0; i < timeline.count; ++i) {
        json += i ? ",{\"name\":" : "{\"name\":";
        add_json_string(json, ids ? ids[i] : "");
        json += ",\"plainName\":";
        add_json_string(json, timeline.names[i]);
        json += ",\"startMs\":" + std::to_string(timeline.start_ms[i]) + "}";
    }
    json += "],\"lengthMs\":" + std::to_string(timeline.length_ms) + "}";
}

int web_show_part_now() { return machine_part_index(); }

const timeline_parts& web_show_timeline_parts() { return show.timeline; }

extern "C" {

// {"parts": [{"name", "plainName", "startMs"}...], "lengthMs"}: the show's parts in running order.
EMSCRIPTEN_KEEPALIVE const char* web_show_timeline() { return show.json.c_str(); }

EMSCRIPTEN_KEEPALIVE double web_show_time_ms() { return static_cast<double>(show_ms()); }

EMSCRIPTEN_KEEPALIVE int web_show_part() { return web_show_part_now(); }

EMSCRIPTEN_KEEPALIVE int web_show_paused() { return machine_is_paused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int web_show_toggle_pause()
{
    apply_port_key(port_key::pause, page_now_ms());
    return 1;
}

// A seek by `ms` or a jump by `step` parts, taken at the show's next touch point: 1 when asked.
EMSCRIPTEN_KEEPALIVE int web_show_seek_by(double ms) { return seek_show(static_cast<clock_time>(ms)) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int web_show_jump_by(int step) { return jump_show(step) ? 1 : 0; }

// The timeline bar for two seconds (the pointer moved over the picture).
EMSCRIPTEN_KEEPALIVE void web_show_timeline_bar() { show_page_timeline_bar(); }

// A key press that may be a control key (control_keys.h), as SDL's key code, scan code and
// modifiers: the control's number (0: none, the key is the show's). The port's keys, the
// seeks and the jumps are done here; the page's script does the rest (the picture's toggles,
// fullscreen, the screenshots) by the control's name.
EMSCRIPTEN_KEEPALIVE int web_control_key(int keycode, int scancode, int modifiers, int repeat)
{
    const control_key control = find_control_key(static_cast<SDL_Keycode>(keycode), static_cast<SDL_Scancode>(scancode),
                                                 static_cast<uint16_t>(modifiers));
    if (control == control_key::none || (repeat && !control_key_repeats(control)))
        return static_cast<int>(control);
    machine_log_control(name_control_key(control));
    switch (control) {
    case control_key::seek_back:
    case control_key::seek_forward:
        seek_show(control == control_key::seek_back ? -seek_step_ms : seek_step_ms);
        break;
    case control_key::next_part:
    case control_key::previous_part:
        jump_show(control == control_key::next_part ? 1 : -1);
        break;
    default:
        apply_port_key(port_key_of(control), page_now_ms());
        break;
    }
    return static_cast<int>(control);
}

EMSCRIPTEN_KEEPALIVE const char* web_control_key_name(int control)
{
    return name_control_key(static_cast<control_key>(control));
}

}  // extern "C"
