// The libretro API of the core: what it tells the frontend (its name, the picture's size and
// rate, its options, the pad's buttons) and what each call of the frontend does with the show.
// Each retro_run is one frame of the show and the music of that frame's time; the mode's rate
// is announced again when the show changes mode (the title's 59.94 Hz, the parts' 70.086 Hz).
#include "core_keys.h"
#include "core_output.h"
#include "libretro.h"

#include <cstring>
#include <vector>

namespace {

retro_environment_t environment = nullptr;
retro_video_refresh_t video = nullptr;
retro_audio_sample_batch_t audio = nullptr;
retro_input_poll_t input_poll = nullptr;
retro_input_state_t input_state = nullptr;

// What the frontend was last told of the picture, and the last frame given.
struct announced_picture {
    int width = 320;
    int height = 200;
    double hz = 25175000.0 / (800 * 449);
};
announced_picture announced;
core_frame last_frame;
bool shutdown_asked = false;
bool can_dupe = false;  // the frontend shows its last frame again when given none
bool pad_held[16] = {};
bool with_title = true;
bool blend = false;

const retro_variable variables[] = {
    {"quobind_title", "Title picture (the show starts again with it or without it); on|off"},
    {"quobind_crt", "CRT look (frontends have CRT shaders of their own); off|on"},
    {"quobind_motion", "Motion (blend: at the display's rate, two frames mixed between them; at the next restart); exact|blend"},
    {nullptr, nullptr},
};

bool variable_is(const char* key, const char* value)
{
    retro_variable variable{key, nullptr};
    return environment && environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) && variable.value &&
           std::strcmp(variable.value, value) == 0;
}

void read_variables()
{
    with_title = !variable_is("quobind_title", "off");
    blend = variable_is("quobind_motion", "blend");
    core_set_crt(variable_is("quobind_crt", "on"));
}

void fill_av_info(retro_system_av_info* info)
{
    info->geometry.base_width = static_cast<unsigned>(announced.width);
    info->geometry.base_height = static_cast<unsigned>(announced.height);
    info->geometry.max_width = crt_width;
    info->geometry.max_height = crt_height;
    info->geometry.aspect_ratio = 4.0f / 3.0f;
    info->timing.fps = announced.hz;
    info->timing.sample_rate = 44100.0;
}

// A frame in another mode: a new rate goes through the AV info, a new size alone through the
// geometry.
void announce(const core_frame& frame)
{
    if (frame.width == announced.width && frame.height == announced.height && frame.hz == announced.hz)
        return;
    const bool new_rate = frame.hz != announced.hz;
    announced = {frame.width, frame.height, frame.hz};
    retro_system_av_info info{};
    fill_av_info(&info);
    if (new_rate)
        environment(RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO, &info);
    else
        environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &info.geometry);
}

void on_key(bool down, unsigned keycode, uint32_t, uint16_t)
{
    if (const int jump = find_part_jump(keycode)) {
        if (down)
            core_jump(jump);
        return;
    }
    const set1_key key = find_set1_key(keycode);
    if (key.make_code)
        core_key_event(key.make_code, key.extended, down);
}

void take_pad()
{
    input_poll();
    for (int i = 0; i < pad_button_count; ++i) {
        const pad_button& button = pad_buttons[i];
        const bool down = input_state(0, RETRO_DEVICE_JOYPAD, 0, button.id) != 0;
        if (down == pad_held[button.id])
            continue;
        pad_held[button.id] = down;
        if (button.make_code)
            core_key_event(button.make_code, false, down);
        else if (down)
            core_jump(button.jump);
    }
}

void give_audio(const std::vector<int16_t>& samples)
{
    size_t done = 0;
    const size_t frames = samples.size() / 2;
    while (done < frames) {
        const size_t taken = audio(samples.data() + done * 2, frames - done);
        if (taken == 0)
            break;
        done += taken;
    }
}

// A load starts the frontend's picture anew (it asks for the AV info next); a reset keeps what it
// was last told, and the first frame in another mode tells it again.
void start(bool loaded)
{
    read_variables();
    if (loaded)
        announced = announced_picture{};
    last_frame = core_frame{};
    shutdown_asked = false;
    std::memset(pad_held, 0, sizeof pad_held);
    can_dupe = false;
    environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, &can_dupe);
    // Blended motion runs at the display's rate, 60 Hz where the frontend does not say.
    float display_hz = 0;
    if (!environment(RETRO_ENVIRONMENT_GET_TARGET_REFRESH_RATE, &display_hz) || display_hz < 20 || display_hz > 500)
        display_hz = 60;
    if (blend && loaded)
        announced.hz = display_hz;
    core_start_show(with_title, blend ? display_hz : 0);
}

}  // namespace

RETRO_API unsigned retro_api_version(void) { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t callback)
{
    environment = callback;
    bool no_game = true;
    environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    environment(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(variables));
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) { video = callback; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) { audio = callback; }
RETRO_API void retro_set_input_poll(retro_input_poll_t callback) { input_poll = callback; }
RETRO_API void retro_set_input_state(retro_input_state_t callback) { input_state = callback; }

RETRO_API void retro_init(void) {}
RETRO_API void retro_deinit(void) { core_stop_show(); }

RETRO_API void retro_get_system_info(retro_system_info* info)
{
    std::memset(info, 0, sizeof *info);
    info->library_name = "QUOBIND";
    info->library_version = QUOBIND_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) { fill_av_info(info); }

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API bool retro_load_game(const retro_game_info*)
{
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format))
        return false;
    std::vector<retro_input_descriptor> descriptors;
    for (int i = 0; i < pad_button_count; ++i)
        descriptors.push_back({0, RETRO_DEVICE_JOYPAD, 0, pad_buttons[i].id, pad_buttons[i].description});
    descriptors.push_back({0, 0, 0, 0, nullptr});
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, descriptors.data());
    retro_keyboard_callback keyboard{on_key};
    environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    start(true);
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game(void) { core_stop_show(); }
RETRO_API void retro_reset(void) { start(false); }

RETRO_API void retro_run(void)
{
    bool updated = false;
    if (environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated)
        read_variables();
    take_pad();
    core_frame frame;
    if (!core_run_frame(&frame)) {
        // The show has ended: the content ends, and until the frontend stops the last frame stays.
        if (!shutdown_asked)
            environment(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
        shutdown_asked = true;
        frame = core_frame{};
    }
    if (frame.shown) {
        announce(frame);
        last_frame.pixels.swap(frame.pixels);
        last_frame.width = frame.width;
        last_frame.height = frame.height;
        last_frame.fingerprint = frame.fingerprint;
    }
    // Before any frame (the show could not start) a frontend has none to show again: a black one.
    if (last_frame.pixels.empty()) {
        last_frame.width = announced.width;
        last_frame.height = announced.height;
        last_frame.pixels.assign(static_cast<size_t>(announced.width) * announced.height, 0);
        frame.shown = true;
    }
    if (frame.shown || !can_dupe)
        video(last_frame.pixels.data(), static_cast<unsigned>(last_frame.width),
              static_cast<unsigned>(last_frame.height), static_cast<size_t>(last_frame.width) * 4);
    else
        video(nullptr, static_cast<unsigned>(last_frame.width), static_cast<unsigned>(last_frame.height), 0);
    give_audio(frame.audio);
}

RETRO_API size_t retro_serialize_size(void) { return 0; }
RETRO_API bool retro_serialize(void*, size_t) { return false; }
RETRO_API bool retro_unserialize(const void*, size_t) { return false; }
RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region(void) { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }

// For the project's own frontend in the tests: the fingerprint of the screen the last frame
// showed (screen_hash.h), as the capture tool's --hashes lists it.
extern "C" RETRO_API uint64_t quobind_frame_fingerprint(void) { return last_frame.fingerprint; }
