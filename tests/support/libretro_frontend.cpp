// The tests' libretro frontend: one core at a time, through the C callbacks of the API.
#include "libretro_frontend.h"

#include "platform/outputs/libretro/libretro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

// Loads the core's shared library, looks up its entry points by name into one table, and answers
// it with plain functions registered as callbacks. Those callbacks carry no user pointer, so the
// state they share sits in file-level variables and only one core can be open at a time. The order
// is open_core, load_core, run_core as often as needed, unload_core, close_core. During run_core
// the video callback appends a frame to the caller's record and the audio callback adds its
// samples to the latest frame.
struct core_entry_points {
    void* handle = nullptr;
    void (*set_environment)(retro_environment_t);
    void (*set_video_refresh)(retro_video_refresh_t);
    void (*set_audio_sample)(retro_audio_sample_t);
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
    void (*set_input_poll)(retro_input_poll_t);
    void (*set_input_state)(retro_input_state_t);
    void (*init)();
    void (*deinit)();
    void (*get_system_av_info)(retro_system_av_info*);
    bool (*load_game)(const retro_game_info*);
    void (*unload_game)();
    void (*reset)();
    void (*run)();
    uint64_t (*fingerprint)();
};

core_entry_points core;
core_declarations declared;
std::map<std::string, std::string> options;
bool options_changed = false;
retro_system_av_info av{};
retro_keyboard_event_t keyboard = nullptr;
uint32_t pad = 0;
std::set<size_t> kept;
// Null outside run_core, so pictures and music the core gives while loading or resetting are not
// recorded.
frontend_record* recording = nullptr;
bool ended = false;
bool given_any = false;  // since the last load

bool environment(unsigned cmd, void* data)
{
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
        declared.no_game = *static_cast<bool*>(data);
        return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
        // The list has no count; an entry with a null key ends it.
        for (auto* v = static_cast<const retro_variable*>(data); v->key; ++v)
            declared.variables[v->key] = v->value;
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* v = static_cast<retro_variable*>(data);
        const auto found = options.find(v->key);
        // The core gets a pointer into the options map, which holds only until that option is
        // changed or load_core replaces the map. An unknown key gives null and false.
        v->value = found == options.end() ? nullptr : found->second.c_str();
        return v->value != nullptr;
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = options_changed;
        // Asking clears the flag, so one change is reported to the core once.
        options_changed = false;
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        // Only the four-byte format is accepted, since video_refresh hashes width * 4 bytes a row
        // and copies pixels as uint32_t.
        return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
        declared.pad_descriptors = 0;
        for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description; ++d)
            declared.pad_descriptors += d->device == RETRO_DEVICE_JOYPAD;
        return true;
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        keyboard = static_cast<retro_keyboard_callback*>(data)->callback;
        declared.keyboard = keyboard != nullptr;
        return true;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
        // This only sets a flag; the current core.run() returns normally and run_core looks at the
        // flag afterwards.
        ended = true;
        if (recording)
            ++recording->shutdowns;
        return true;
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
        av = *static_cast<retro_system_av_info*>(data);
        return true;
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        // Only the geometry is replaced, so the frame rate announced earlier stays in force.
        av.geometry = *static_cast<retro_game_geometry*>(data);
        return true;
    default:
        return false;
    }
}

void video_refresh(const void* data, unsigned width, unsigned height, size_t pitch)
{
    // Null data means the previous picture is shown again, which the core may do because
    // GET_CAN_DUPE was answered with true. No frame is added, so music given with it counts toward
    // the last recorded frame.
    if (!data) {
        EXPECT_TRUE(given_any) << "a frame shown again before any frame was given";
        return;
    }
    given_any = true;
    if (!recording)
        return;
    frontend_frame frame;
    frame.fingerprint = core.fingerprint();
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    frame.hz = av.timing.fps;
    // The picture must have the size the core last announced, at load or through the environment
    // calls.
    EXPECT_EQ(av.geometry.base_width, width);
    EXPECT_EQ(av.geometry.base_height, height);
    EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 4.0f / 3.0f);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned y = 0; y < height; ++y) {
        // Rows start pitch bytes apart, which may exceed width * 4; the hash, like the copy
        // further down, leaves the padding out, so it depends on visible pixels only.
        const auto* row = static_cast<const uint8_t*>(data) + y * pitch;
        for (size_t i = 0; i < width * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    frame.pixels_hash = hash;
    // The frame is pushed at the end, so the present size is the index it will get, the one
    // keep_pixels refers to.
    const size_t index = recording->frames.size();
    if (kept.count(index)) {
        std::vector<uint32_t>& pixels = recording->pixels[index];
        for (unsigned y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data) + y * pitch);
            pixels.insert(pixels.end(), row, row + width);
        }
    }
    recording->frames.push_back(frame);
}

void audio_sample(int16_t, int16_t) { ADD_FAILURE() << "the core gives its music in batches"; }

size_t audio_batch(const int16_t* data, size_t frames)
{
    if (recording) {
        // A stereo frame is two samples, hence frames * 2. Music that comes before the first
        // picture is kept in audio but counted for no frame.
        recording->audio.insert(recording->audio.end(), data, data + frames * 2);
        if (!recording->frames.empty())
            recording->frames.back().audio_frames += frames;
    }
    return frames;
}

void input_poll() {}

int16_t input_state(unsigned port, unsigned device, unsigned, unsigned id)
{
    // The id is checked before the shift, as shifting 32 bits by 32 or more is undefined. A pad
    // value of 5 reports buttons 0 and 2 as held.
    return port == 0 && device == RETRO_DEVICE_JOYPAD && id < 32 && (pad >> id & 1);
}

// The entry is passed by reference and nothing is returned, because ASSERT_NE can only be used in
// a function returning void.
template <typename F>
void find(F*& entry, const char* name)
{
    entry = reinterpret_cast<F*>(dlsym(core.handle, name));
    ASSERT_NE(entry, nullptr) << name;
}

}  // namespace

void open_core()
{
    core = core_entry_points{};
    core.handle = dlopen(DEMO_LIBRETRO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(core.handle, nullptr) << dlerror();
    find(core.set_environment, "retro_set_environment");
    find(core.set_video_refresh, "retro_set_video_refresh");
    find(core.set_audio_sample, "retro_set_audio_sample");
    find(core.set_audio_sample_batch, "retro_set_audio_sample_batch");
    find(core.set_input_poll, "retro_set_input_poll");
    find(core.set_input_state, "retro_set_input_state");
    find(core.init, "retro_init");
    find(core.deinit, "retro_deinit");
    find(core.get_system_av_info, "retro_get_system_av_info");
    find(core.load_game, "retro_load_game");
    find(core.unload_game, "retro_unload_game");
    find(core.reset, "retro_reset");
    find(core.run, "retro_run");
    find(core.fingerprint, "quobind_frame_fingerprint");
    // Cleared before the callbacks are registered, since the core may already declare its
    // variables inside set_environment.
    declared = core_declarations{};
    core.set_environment(environment);
    core.set_video_refresh(video_refresh);
    core.set_audio_sample(audio_sample);
    core.set_audio_sample_batch(audio_batch);
    core.set_input_poll(input_poll);
    core.set_input_state(input_state);
    core.init();
}

void close_core()
{
    core.deinit();
    dlclose(core.handle);
    core = core_entry_points{};
}

bool load_core(const std::map<std::string, std::string>& chosen)
{
    // All of this is set before load_game, during which the core may already ask for options or
    // call back.
    options = chosen;
    options_changed = false;
    pad = 0;
    ended = false;
    given_any = false;
    if (!core.load_game(nullptr))
        return false;
    core.get_system_av_info(&av);
    // Kept apart from av, which the core may change later, so tests can still see the rate
    // announced at load.
    declared.first_hz = av.timing.fps;
    return true;
}

void unload_core() { core.unload_game(); }

void reset_core()
{
    // Without this, run_core would take the earlier shutdown as still standing and give the core a
    // single run.
    ended = false;
    core.reset();
}

void set_core_option(const std::string& key, const std::string& value)
{
    options[key] = value;
    options_changed = true;
}

void run_core(frontend_record& record, int count)
{
    recording = &record;
    // The count is an upper limit: with a count of 10 and a shutdown during the third run, the
    // loop stops at 3 and the extra run below makes runs 4.
    for (int i = 0; i < count && !ended; ++i, ++record.runs)
        core.run();
    if (ended) {
        core.run();  // a frontend may run the core once more before it stops
        ++record.runs;
    }
    recording = nullptr;
}

void keep_pixels(const std::set<size_t>& frames) { kept = frames; }

void hold_pad(uint32_t buttons) { pad = buttons; }

void press_key(unsigned retro_key, bool down)
{
    ASSERT_NE(keyboard, nullptr);
    keyboard(down, retro_key, 0, 0);
}

core_declarations core_declared() { return declared; }
