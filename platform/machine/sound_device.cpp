// SDL2's audio device that plays the stream of mixed blocks.

#include "sound_stream.h"

#include "gain.h"
#include "machine.h"

#include "platform/host/quiet_errors.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

SDL_AudioDeviceID device = 0;
int device_latency = 0;
std::string chosen_device;  // the device asked for by name (--audio-device), or empty: SDL's default
bool no_device_said = false;  // the line that says so comes once, however often a device is sought
bool unpaced_drivers_count = false;

// What is heard of the device: set by the show, applied by the device's callback, which
// alone touches the ramp while the device runs.
std::atomic<float> volume{100};
std::atomic<bool> muted{false};
std::atomic<bool> paused{false};
std::atomic<bool> ending{false};     // the exit path: ramp to silence, then stop
std::atomic<bool> faded_out{false};  // the callback has ramped to silence and sent a buffer of it
gain_ramp ramp;

// The show's time stands still from the music's start until the device plays its first frame:
// a sound server may take a second or more to start a stream, on a busy machine longer, and
// the picture must not run ahead of the music meanwhile. A device that never plays lets the
// show go on after this long.
constexpr clock_time start_most = 5000000000;
std::atomic<bool> awaiting_start{false};
std::atomic<bool> begun{false};  // the device plays the music, and silence until then
uint64_t start_from = 0;   // mixed frames handed before the start; set while no callback runs
clock_time start_lead = 0; // the show's time since the music's start, which the hold makes up

// The picture is presented some time after the show's moment (the window's latency); the
// music, after the device's buffer. Where the picture's is the longer, the music is begun
// after that much more silence, the show's time going on from the silence's start, so that
// what is heard is heard with the picture it goes with.
std::atomic<clock_time> picture_latency{0};
int lead_in = 0;       // frames of silence ahead of the music's first frame; set at device_begin
int lead_in_left = 0;  // of them, still to hand over: the callback's alone once begun

float heard_gain()
{
    if (paused.load() || ending.load() || muted.load())
        return 0;
    return volume_gain(volume.load());
}

// The thread that calls back is raised once to the priority SDL gives its own audio thread:
// SDL's PipeWire driver calls back from a thread of PipeWire's library that runs at the
// show's priority, and on a busy machine comes too late for the server's short buffer, which
// underruns (a desktop grants it through rtkit; as root it is set at once).
void raise_callback_thread()
{
    thread_local bool raised = false;
    if (!std::exchange(raised, true))
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
}

void device_callback(void*, Uint8* stream, int bytes)
{
    raise_callback_thread();
    set_gain_target(ramp, heard_gain());
    // Not begun yet, or paused or ending and silent already: no music is taken, so its clock
    // stands still.
    if (!begun.load() || (ramp.current == 0 && (paused.load() || ending.load()))) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        if (ending.load())
            faded_out.store(true);
        return;
    }
    int16_t* frames = reinterpret_cast<int16_t*>(stream);
    const int count = bytes / 4;
    const int silent = std::min(lead_in_left, count);
    std::memset(frames, 0, static_cast<size_t>(silent) * 4);
    lead_in_left -= silent;
    stream_consume(frames + 2 * silent, count - silent);
    apply_gain(ramp, frames, count);
    // What is handed over now is heard after the device's own buffer; the lead-in's silence
    // is the picture's latency, which the show's time has as well.
    stream_publish_heard(static_cast<uint64_t>(std::max(device_latency - lead_in, 0)));
    // The music's first frame (or the silence ahead of it) is handed over: the show's time goes
    // on from the music's start.
    if (awaiting_start.load() && (stream_consumed() > start_from || silent > 0) && awaiting_start.exchange(false))
        clock_release(start_lead);
}

// The exit path: the device ramps to silence and plays a buffer of it before it stops, so the
// stop does not click. Bounded: a device that stalls is stopped all the same.
void fade_out_device()
{
    // The browser calls the device only while the show yields, which it cannot do inside the
    // library's stop: there the output stops at once.
    if (!sound_has_threads)
        return;
    ending.store(true);
    for (int waited = 0; waited < 200 && !faded_out.load(); ++waited)
        SDL_Delay(1);
}

// The show's time stands still from now until the music's first frame is heard. The music
// starts where the show's last wait ended, as in virtual time; the show's work since then
// (loading the module) has taken some of its time already, which the hold makes up, once the
// first frame is heard, by lasting that much longer.
void hold_for_start()
{
    start_lead = std::clamp<clock_time>(clock_now() - machine_waited_until(), 0, start_most);
    clock_hold(start_most);
}

// SDL's drivers that play to nobody and not in real time: `dummy` and `disk` consume samples
// faster than they would be heard, which would run the music clock fast.
bool is_unpaced_driver(const char* name)
{
    return name && (SDL_strcmp(name, "dummy") == 0 || SDL_strcmp(name, "disk") == 0);
}

// SDL's audio subsystem, started with the device and ended with it.
bool start_audio()
{
    // The show takes its signals itself, through its exit path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// The devices of SDL's audio driver, as SDL names them, joined by ", "; "none" for none.
std::string device_names()
{
    std::string names;
    for (int i = 0; i < SDL_GetNumAudioDevices(0); ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names += std::string(names.empty() ? "" : ", ") + (name ? name : "?");
    }
    return names.empty() ? "none" : names;
}

// One line instead of the drivers' complaints: the show goes on without sound, and the
// variable that chooses among SDL's drivers that reach a device.
// `devices`: the devices of SDL's audio driver `driver`, when one was asked for by name and
// SDL's audio started.
void report_no_device(const std::string& driver, const std::string& devices)
{
    if (std::exchange(no_device_said, true))
        return;
    if (!devices.empty()) {
        std::fprintf(stderr, "No audio device called \"%s\": the show plays without sound (%s's devices: %s).\n",
                     chosen_device.c_str(), driver.c_str(), devices.c_str());
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        if (!is_unpaced_driver(SDL_GetAudioDriver(i)))
            drivers += std::string(drivers.empty() ? "" : ", ") + SDL_GetAudioDriver(i);
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen)
        std::fprintf(stderr, "No audio device through SDL_AUDIODRIVER=%s: the show plays without sound "
                             "(SDL's drivers: %s).\n", chosen, drivers.c_str());
    else
        std::fprintf(stderr, "No audio device found: the show plays without sound (SDL_AUDIODRIVER chooses one of "
                             "SDL's drivers: %s).\n", drivers.c_str());
}

}  // namespace

bool device_open()
{
    SDL_AudioSpec wanted{};
    wanted.freq = sound_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = device_callback;
    SDL_AudioSpec obtained{};
    // Opening a stream of a sound server takes milliseconds to seconds: the show's time is
    // held from here, as in virtual time, where it takes none.
    hold_for_start();
    // The drivers' own complaints, while SDL looks for a device, stay out of the terminal.
    const int quiet = begin_quiet_errors();
    const bool started = start_audio();
    // SDL's drivers that play to nobody, asked for by name: no device, and nothing to say.
    const bool unpaced = started && !unpaced_drivers_count && is_unpaced_driver(SDL_GetCurrentAudioDriver());
    if (started && !unpaced)
        device = SDL_OpenAudioDevice(chosen_device.empty() ? nullptr : chosen_device.c_str(), 0, &wanted, &obtained, 0);
    const std::string devices = started && !unpaced && device == 0 && !chosen_device.empty() ? device_names() : "";
    const char* current = started ? SDL_GetCurrentAudioDriver() : nullptr;
    const std::string driver = current ? current : "";
    // Ended inside the quiet stretch: ALSA's watch for new devices, a thread of SDL's, says its
    // complaints again until the subsystem stops it.
    if (started && device == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    end_quiet_errors(quiet);
    if (device == 0) {
        clock_release(0);
        if (!unpaced)
            report_no_device(driver, devices);
        return false;
    }
    device_latency = obtained.samples;
    return true;
}

void device_play()
{
    start_from = stream_consumed();
    if (!clock_is_held())
        hold_for_start();
    begun.store(false);
    awaiting_start.store(true);
    SDL_PauseAudioDevice(device, 0);
}

bool device_begin()
{
    if (!awaiting_start.load() || begun.load())
        return false;
    stream_anchor_heard();
    const clock_time buffer = static_cast<clock_time>(device_latency) * 1000000000 / sound_rate;
    lead_in = static_cast<int>(std::max<clock_time>(picture_latency.load() - buffer, 0) * sound_rate / 1000000000);
    lead_in_left = lead_in;
    begun.store(true);
    return true;
}

void device_stop()
{
    if (device == 0)
        return;
    if (awaiting_start.exchange(false))
        clock_release(0);
    fade_out_device();
    SDL_PauseAudioDevice(device, 1);  // returns once no callback runs
}

void device_close()
{
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The device closes at the end of the show: SDL ends with the last of its subsystems (the
    // window's video is the other).
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

void device_reset_gain()
{
    ending.store(false);
    faded_out.store(false);
    ramp = gain_ramp{};
    ramp.current = ramp.target = heard_gain();
}

void device_set_paused(bool pause) { paused.store(pause); }

void sound_set_picture_latency(clock_time latency) { picture_latency.store(std::max<clock_time>(latency, 0)); }

void sound_count_unpaced_drivers_as_devices(bool count) { unpaced_drivers_count = count; }

void sound_set_volume(float percent) { volume.store(percent < 0 ? 0 : percent > 100 ? 100 : percent); }
float sound_volume() { return volume.load(); }
void sound_set_muted(bool mute) { muted.store(mute); }
bool sound_muted() { return muted.load(); }

void sound_choose_device(const char* name) { chosen_device = name ? name : ""; }

int sound_list_devices(FILE* out)
{
    const int quiet = begin_quiet_errors();
    const bool started = start_audio();
    std::string list;
    for (int i = 0; started && i < SDL_GetNumAudioDevices(0); ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        list += std::string("  ") + (name ? name : "?") + "\n";
    }
    const std::string driver = started ? SDL_GetCurrentAudioDriver() : "";
    if (started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    end_quiet_errors(quiet);
    if (!started) {
        std::fprintf(out, "No audio driver of SDL's could start (SDL_AUDIODRIVER chooses one).\n");
        return 1;
    }
    std::fprintf(out, "The devices of SDL's audio driver %s, for --audio-device:\n%s", driver.c_str(),
                 list.empty() ? "  (none)\n" : list.c_str());
    return 0;
}
