// A frontend of the tests' own for the libretro core's DLL under Wine: loads it as a frontend
// does, runs the show to its end and writes each frame's fingerprint (one a line, in hex) and
// all the music (raw 16-bit stereo) to the files named, for the tests to compare with the
// native capture tool's.
//     run-libretro-core CORE.dll FINGERPRINTS MUSIC [on|off]   (the title picture; on by default)
#include "platform/outputs/libretro/libretro.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Resolves the core's entry points by name, hands it six callbacks, then calls its run function
// until the core asks to shut down or a call limit is reached. The callbacks receive no context
// pointer, so the files, title setting, frame count and end flag are globals shared with main.
// Both files and the fingerprint function must be set before the first run, because video and
// batch use them directly.
FILE* fingerprints = nullptr;
FILE* music = nullptr;
uint64_t (*fingerprint)() = nullptr;
const char* title = "on";
bool ended = false;
int frames = 0;

bool environment(unsigned cmd, void* data)
{
    switch (cmd) {
    // Allowing duplicates lets the core pass a null picture to video for a repeated frame.
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool*>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
        ended = true;
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* variable = static_cast<retro_variable*>(data);
        // The value points to a literal or into argv, so it stays valid until the program ends.
        // Any other key gets null and false.
        variable->value = std::strcmp(variable->key, "quobind_title") == 0 ? title : nullptr;
        return variable->value != nullptr;
    }
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        return true;
    default:
        return false;
    }
}

void video(const void* data, unsigned, unsigned, size_t)
{
    // A repeated frame adds no line and no count: three calls with one null give two lines.
    if (!data)
        return;
    // The hash comes from the core, not from the pixels passed here. Zero padding keeps it at 16
    // digits, so 0x2a becomes 000000000000002a.
    std::fprintf(fingerprints, "%016llx\n", static_cast<unsigned long long>(fingerprint()));
    ++frames;
}

void sample(int16_t, int16_t) {}

size_t batch(const int16_t* data, size_t count)
{
    // One unit of count is a left and right pair, 2 x 2 bytes: 100 pairs write 400 bytes.
    std::fwrite(data, 4, count, music);
    return count;
}

void poll() {}

int16_t state(unsigned, unsigned, unsigned, unsigned) { return 0; }

// F is deduced from the pointer passed in, so the caller's declaration alone fixes the signature;
// the name lookup cannot check it.
template <typename F>
bool find(HMODULE core, F*& entry, const char* name)
{
    entry = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(core, name)));
    if (!entry)
        std::fprintf(stderr, "run-libretro-core: the core has no %s\n", name);
    return entry != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: run-libretro-core CORE.dll FINGERPRINTS MUSIC [on|off]\n");
        return 2;
    }
    if (argc > 4)
        title = argv[4];
    HMODULE core = LoadLibraryA(argv[1]);
    if (!core) {
        std::fprintf(stderr, "run-libretro-core: cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    void (*set_environment)(retro_environment_t);
    void (*set_video)(retro_video_refresh_t);
    void (*set_sample)(retro_audio_sample_t);
    void (*set_batch)(retro_audio_sample_batch_t);
    void (*set_poll)(retro_input_poll_t);
    void (*set_state)(retro_input_state_t);
    void (*init)();
    void (*deinit)();
    bool (*load)(const retro_game_info*);
    void (*unload)();
    void (*run)();
    if (!find(core, set_environment, "retro_set_environment") || !find(core, set_video, "retro_set_video_refresh") ||
        !find(core, set_sample, "retro_set_audio_sample") || !find(core, set_batch, "retro_set_audio_sample_batch") ||
        !find(core, set_poll, "retro_set_input_poll") || !find(core, set_state, "retro_set_input_state") ||
        !find(core, init, "retro_init") || !find(core, deinit, "retro_deinit") || !find(core, load, "retro_load_game") ||
        !find(core, unload, "retro_unload_game") || !find(core, run, "retro_run") ||
        !find(core, fingerprint, "quobind_frame_fingerprint"))
        return 1;
    // Binary mode stops Windows turning a 0x0A byte into two, which would alter the samples and
    // line ends.
    fingerprints = std::fopen(argv[2], "wb");
    music = std::fopen(argv[3], "wb");
    if (!fingerprints || !music)
        return 1;
    set_environment(environment);
    set_video(video);
    set_sample(sample);
    set_batch(batch);
    set_poll(poll);
    set_state(state);
    init();
    if (!load(nullptr))
        return 1;
    // A shutdown request raised inside run takes effect once that call returns.
    for (int i = 0; i < 30000 && !ended; ++i)
        run();
    unload();
    deinit();
    std::fclose(fingerprints);
    std::fclose(music);
    std::printf("%d frames, %s\n", frames, ended ? "ended" : "not ended");
    // Reaching the limit without a shutdown request counts as failure.
    return ended ? 0 : 1;
}
