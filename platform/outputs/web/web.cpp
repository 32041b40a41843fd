// The browser page's output of the machine (platform/machine/output.h). In real time every
// frame is kept for the display's refreshes, at each of which the page draws on its canvas the
// frame the presentation rule chooses (web_picture.cpp), so that a display at any rate steps
// evenly through the frames and never slows the show; the music goes to the page's Web Audio
// output through the machine's device for the page (platform/machine/sound_device_web.cpp).
// In virtual time (the page's test mode) it keeps a hash of every frame and the log,
// hands the music as heard to the page as it is mixed, and all of it to the page at the end.
#include "web.h"

#include "web_status.h"
#include "web_picture.h"

#include "platform/keys/port_keys.h"
#include "platform/keys/port_status.h"
#include "platform/keys/sdl_keys.h"
#include "platform/machine/clock_web.h"
#include "platform/machine/output.h"
#include "platform/picture/scale.h"
#include "platform/picture/screen_hash.h"

#include <emscripten.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The page's side (page.js, Module.page).
EM_JS(void, page_text_mode, (), { Module.page.textMode(); });
EM_JS(void, page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });
EM_JS(void, page_report, (const char* line), { Module.page.report(UTF8ToString(line)); });
EM_JS(void, page_finished, (int status), { Module.page.finished(status); });
EM_JS(void, page_hear, (const int16_t* frames, int count), {
    Module.page.hear(frames ? HEAP16.slice(frames >> 1, (frames >> 1) + count * 2) : new Int16Array(count * 2));
});
EM_JS(void, page_test_results, (const char* hashes, const char* log), {
    Module.page.testResults(UTF8ToString(hashes), UTF8ToString(log));
});
EM_JS(void, page_set_state, (const char* state), { Module.page.setState(UTF8ToString(state)); });
EM_JS(void, page_set_audio_running, (int running), { Module.page.setAudioRunning(running); });
EM_JS(void, page_show_began, (), { Module.page.began(); });

namespace {

constexpr double report_every_ms = 10000;

struct web_state {
    web_options options;
    char state[64] = "";            // what the page says of the port's state: paused, muted...
    int64_t frames = 0;             // frames shown in a graphics mode
    double presenting_ms = 0;
    double next_report_ms = report_every_ms;
    std::string hashes;
    std::string log;
};

web_state web;

void add_hash_line(std::string& text, int64_t n, uint64_t hash)
{
    char line[48];
    std::snprintf(line, sizeof line, "%" PRId64 " %016" PRIx64 "\n", n, hash);
    text += line;
}

void web_hear(const int16_t* frames, int count) { page_hear(frames, count); }

void report_work()
{
    const double presenting = web.presenting_ms + page_picture_ms();
    const double work = clock_web_busy_ms() - web.presenting_ms;
    const double frames = static_cast<double>(web.frames > 0 ? web.frames : 1);
    char line[256];
    std::snprintf(line, sizeof line,
                  "the show's own work %.3f ms a frame on average over %" PRId64
                  " frames; presenting %.3f ms a frame; the longest stretch between waits %.1f ms;"
                  " %.0f ms skipped behind the clock",
                  work / frames, web.frames, presenting / frames, clock_web_longest_busy_ms(), clock_web_lost_ms());
    page_report(line);
}

void web_present(int64_t n, const vga_view& view, clock_time from, clock_time until)
{
    if (view.mode == vga_mode::text)
        return;
    ++web.frames;
    if (web.options.test) {
        add_hash_line(web.hashes, n, hash_screen(view));
        return;
    }
    const double start = emscripten_get_now();
    keep_page_frame(n, view, from, until);
    web.presenting_ms += emscripten_get_now() - start;
    if (static_cast<double>(clock_now()) / 1e6 >= web.next_report_ms) {
        web.next_report_ms += report_every_ms;
        report_work();
    }
}

void web_set_mode(vga_mode mode)
{
    note_page_mode();
    if (mode == vga_mode::text && !web.options.test)
        page_text_mode();
}

void web_log(const char* fields)
{
    if (web.options.test) {
        web.log += '{';
        web.log += fields;
        web.log += "}\n";
        return;
    }
    const std::string line = std::string("{") + fields + "}";
    page_log(line.c_str());
}

// The show goes on with the page: at its start, and after the run-up of a seek, a jump or the loop.
void web_begin()
{
    if (!web.options.test)
        page_show_began();
}

void web_finish(int status)
{
    if (web.options.test)
        page_test_results(web.hashes.c_str(), web.log.c_str());
    else
        report_work();
    page_finished(status);
}

bool hidden = false;
bool paused_by_hiding = false;

void resume_after_hiding()
{
    paused_by_hiding = false;
    page_set_audio_running(1);
    machine_set_paused(false);
}

// A page shown again goes on from here, at a point where the show goes on: its timers may
// have been slowed while it was hidden, and the show and the music resume together.
void web_poll_input()
{
    if (!hidden && paused_by_hiding)
        resume_after_hiding();
    // A seek or a jump while hidden (the media keys) goes on unpaused after its run-up: hidden,
    // the show stands still again.
    if (hidden && !machine_is_paused()) {
        paused_by_hiding = true;
        machine_set_paused(true);
    }
    keep_page_settings();
    char state[sizeof web.state];
    describe_port_state(static_cast<uint64_t>(emscripten_get_now()), state, sizeof state);
    if (std::strcmp(state, web.state) != 0) {
        std::strcpy(web.state, state);
        page_set_state(state);
    }
}

}  // namespace

const machine_output* web_output(const web_options& options)
{
    static const machine_output output{
        .set_mode = web_set_mode,
        .present = web_present,
        .poll_input = web_poll_input,
        .hear = web_hear,
        .log = web_log,
        .finish = web_finish,
        .begin = web_begin,
    };
    web = web_state{};
    set_key_help(options.key_help, options.key_help_count);
    web.options = options;
    start_page_picture(page_picture_options{options.hashes, options.blend, options.crt, options.gentle});
    if (!options.test) {
        clock_web_hold(hold_for_gesture);
        // Only the show's own waits yield to the browser: SDL's delays must not.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    }
    return &output;
}

// Called by the page.
extern "C" {

// The viewer's first gesture: the show starts from its first frame.
EMSCRIPTEN_KEEPALIVE void web_start() { clock_web_release(hold_for_gesture); }

// A hidden page pauses the show and its music at once, as the pause key does, and Web Audio
// stands still; shown again, both go on at the show's next touch point (at once while the
// music's start holds the clock).
EMSCRIPTEN_KEEPALIVE void web_set_hidden(int is_hidden)
{
    hidden = is_hidden != 0;
    if (hidden && !machine_is_paused()) {
        paused_by_hiding = true;
        machine_set_paused(true);
        page_set_audio_running(0);
    } else if (!hidden && paused_by_hiding && clock_web_is_held()) {
        // The music's start holds the clock until the audio output plays, and the show reaches
        // no point where it goes on until then: the output must run again now, or it never starts.
        resume_after_hiding();
    }
}

// A key of the show's keyboard, as an SDL scan code: pressed (or repeated) or released.
EMSCRIPTEN_KEEPALIVE void web_key(int scancode, int pressed) { send_sdl_key(static_cast<SDL_Scancode>(scancode), pressed != 0); }

// A key press that may be one of the port's keys (quit, pause, mute, volume), as an SDL key
// code and modifiers: 1 when it was, and it is not the show's.
EMSCRIPTEN_KEEPALIVE int web_port_key(int keycode, int modifiers, int repeat)
{
    const port_key key = find_port_key(static_cast<SDL_Keycode>(keycode), static_cast<uint16_t>(modifiers));
    if (key == port_key::none)
        return 0;
    if (!repeat || key == port_key::volume_down || key == port_key::volume_up)
        apply_port_key(key, static_cast<uint64_t>(emscripten_get_now()));
    return 1;
}

// The figures of the show's work so far, on the console (and to the play test).
EMSCRIPTEN_KEEPALIVE void web_report() { report_work(); }

// Where the picture and its border go on a canvas of w x h: picture x, y, w, h, then the frame's.
EMSCRIPTEN_KEEPALIVE const int* web_fit_screen(int w, int h)
{
    static int rects[8];
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    const int values[8] = {picture.x, picture.y, picture.w, picture.h, frame.x, frame.y, frame.w, frame.h};
    for (int i = 0; i < 8; ++i)
        rects[i] = values[i];
    return rects;
}

}  // extern "C"
