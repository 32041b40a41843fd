// The audio device of the sound side (sound_stream.h) in the browser page: the page's Web Audio
// output (platform/outputs/web/page_audio.js) plays the stream. The page takes blocks of the
// stream as its output needs them, on the show's one thread between its waits, and says which
// frame its output plays now: that is the music clock as heard. While the output does not
// play (no sound device, a browser that refuses, a suspended context), the page's clock paces
// the stream, silent, from where it stood. The music's start holds the page's clock until the
// output plays the first frame, so that it is heard from the frame the show started it at.
#include "sound_stream.h"

#include "clock_web.h"
#include "gain.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

EM_JS(int, page_audio_open, (), { return Module.page.audio.open() ? 1 : 0; });
EM_JS(void, page_audio_play, (), { Module.page.audio.play(); });
EM_JS(void, page_audio_stop, (), { Module.page.audio.stop(); });
EM_JS(void, page_audio_close, (), { Module.page.audio.close(); });
EM_JS(void, page_audio_set_paused, (int paused, double at), { Module.page.audio.setPaused(paused !== 0, at); });
EM_JS(void, page_audio_set_gain, (double gain), { Module.page.audio.setGain(gain); });
EM_JS(double, page_audio_heard, (), { return Module.page.audio.heard(); });
EM_JS(double, page_audio_behind, (), { return Module.page.audio.behind(); });

namespace {

struct web_device {
    bool open = false;
    bool playing = false;
    bool paced_by_clock = false;  // the output does not play: the page's clock paces the stream
    uint64_t paced_from = 0;      // ...from this frame at the show's time `paced_since`
    clock_time paced_since = 0;
    uint64_t heard = 0;           // the frame heard last; the clock as heard never goes back
    float volume = 100;
    bool muted = false;
    int16_t block[sound_block_frames * 2];
};

web_device device;

double frames_in(clock_time t) { return static_cast<double>(t) * sound_rate / 1e9; }

void pace_by_clock(clock_time now)
{
    device.paced_by_clock = true;
    device.paced_from = device.heard;
    device.paced_since = now;
}

// Silent: the stream moves on by the page's clock, and what is due is taken from it and
// dropped.
uint64_t heard_by_clock(clock_time now)
{
    const clock_time since = std::max<clock_time>(now - device.paced_since, 0);
    const uint64_t due = device.paced_from + static_cast<uint64_t>(frames_in(since));
    while (stream_handed() < due)
        stream_consume(device.block, static_cast<int>(std::min<uint64_t>(due - stream_handed(), sound_block_frames)));
    return due;
}

// The frame the show hears now. The show's time runs behind the page's clock by its lag, and
// what it hears is what the output played that long ago. While the page does not know yet
// (the output starts, or plays again), the clock as heard stands still.
uint64_t heard_frame()
{
    if (!device.playing)
        return device.heard;
    const double output = page_audio_heard();
    uint64_t heard = device.heard;
    if (output >= 0) {
        device.paced_by_clock = false;
        const double back = frames_in(clock_web_lag());
        heard = output > back ? static_cast<uint64_t>(output - back) : 0;
    } else if (output == -1) {
        // From the moment the output was found not to play; the clock stood still until then.
        const clock_time now = clock_now();
        if (!device.paced_by_clock)
            pace_by_clock(now);
        heard = heard_by_clock(now);
    }
    device.heard = std::max(heard, device.heard);
    return device.heard;
}

float heard_gain() { return device.muted ? 0 : volume_gain(device.volume); }

}  // namespace

bool device_open()
{
    if (!page_audio_open())
        return false;
    device.open = true;
    stream_use_heard_clock(heard_frame);
    clock_web_follow(page_audio_behind);
    page_audio_set_gain(heard_gain());
    return true;
}

void device_play()
{
    device.playing = true;
    device.paced_by_clock = false;
    device.heard = stream_handed();
    clock_web_hold(hold_for_audio);
    page_audio_play();
}

bool device_begin() { return false; }

void device_stop()
{
    if (!device.playing)
        return;
    device.playing = false;
    clock_web_release(hold_for_audio);
    page_audio_stop();
}

void device_close()
{
    if (!device.open)
        return;
    device.open = false;
    clock_web_follow(nullptr);
    page_audio_close();
}

void device_reset_gain() { page_audio_set_gain(heard_gain()); }

void device_set_paused(bool pause)
{
    // The output stops at the frame the show hears as it stops, whatever it plays meanwhile.
    if (device.open)
        page_audio_set_paused(pause ? 1 : 0, pause && device.playing ? static_cast<double>(heard_frame()) : -1);
}

void sound_count_unpaced_drivers_as_devices(bool) {}

// The page has the browser's one audio output.
void sound_choose_device(const char*) {}
int sound_list_devices(FILE* out)
{
    std::fprintf(out, "the browser's audio output\n");
    return 0;
}

void sound_set_volume(float percent)
{
    device.volume = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (device.open)
        page_audio_set_gain(heard_gain());
}
float sound_volume() { return device.volume; }
void sound_set_muted(bool mute)
{
    device.muted = mute;
    if (device.open)
        page_audio_set_gain(heard_gain());
}
bool sound_muted() { return device.muted; }

// Called by the page.
extern "C" {

// The frames of the stream handed to the output so far, and the next `frames` of it.
EMSCRIPTEN_KEEPALIVE double web_audio_handed() { return static_cast<double>(stream_handed()); }

EMSCRIPTEN_KEEPALIVE const int16_t* web_audio_mix(int frames)
{
    stream_consume(device.block, std::clamp(frames, 0, sound_block_frames));
    return device.block;
}

// Whether the stream, paced by the page's clock while the output does not play, has come as
// far as it was handed to the output before: the output may play it again from there, and
// the music heard goes on from where the clock has it, not ahead by what the output dropped.
EMSCRIPTEN_KEEPALIVE int web_audio_caught_up()
{
    return !device.paced_by_clock || heard_by_clock(clock_now()) >= stream_handed() ? 1 : 0;
}

// The output played on past the next `frames` of the stream without them (the page gave the
// show no time to mix them): they are mixed and dropped, so that the music goes on as heard.
EMSCRIPTEN_KEEPALIVE void web_audio_skip(double frames)
{
    for (uint64_t left = frames > 0 ? static_cast<uint64_t>(frames) : 0; left > 0;) {
        const int n = static_cast<int>(std::min<uint64_t>(left, sound_block_frames));
        stream_consume(nullptr, n);
        left -= static_cast<uint64_t>(n);
    }
}

// The output began to play the music's first frame `ago_ms` milliseconds ago, or does not
// play: the show goes on from the moment it started the music.
EMSCRIPTEN_KEEPALIVE void web_audio_began(int audible, double ago_ms)
{
    if (audible)
        device.paced_by_clock = false;
    else
        pace_by_clock(clock_now());
    clock_web_release(hold_for_audio, audible ? ago_ms : 0);
}

}  // extern "C"
