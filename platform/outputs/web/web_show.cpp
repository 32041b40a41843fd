// The show's timeline for the page's own controls (page_show.js): where the show stands, its
// parts, and the seeks, jumps and pause the page asks for.

#include "web_show.h"

#include "platform/keys/port_keys.h"
#include "platform/machine/clock.h"
#include "platform/machine/output.h"

#include <emscripten.h>

#include <string>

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

int web_show_part_now() { return find_timeline_part(show.timeline, show_ms()); }

extern "C" {

// {"parts": [{"name", "plainName", "startMs"}...], "lengthMs"}: the show's parts in running order.
EMSCRIPTEN_KEEPALIVE const char* web_show_timeline() { return show.json.c_str(); }

EMSCRIPTEN_KEEPALIVE double web_show_time_ms() { return static_cast<double>(show_ms()); }

EMSCRIPTEN_KEEPALIVE int web_show_part() { return web_show_part_now(); }

EMSCRIPTEN_KEEPALIVE int web_show_paused() { return machine_is_paused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int web_show_toggle_pause()
{
    apply_port_key(port_key::pause, static_cast<uint64_t>(emscripten_get_now()));
    return 1;
}

// A seek by `ms` or a jump by `step` parts, taken at the show's next touch point: 1 when asked.
EMSCRIPTEN_KEEPALIVE int web_show_seek_by(double ms)
{
    return show.jumps && machine_seek_by(static_cast<clock_time>(ms) * 1000000) >= 0 ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int web_show_jump_by(int step) { return show.jumps && machine_jump_by(step) ? 1 : 0; }

}  // extern "C"
