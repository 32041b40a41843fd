// The sound drivers registered with libmikmod in place of the DOS cards.

#include "drivers.h"

#include <mikmod.h>

namespace {

BOOL device_present() { return sound_open_device() ? 1 : 0; }
BOOL silence_present()
{
    sound_open_silent();
    return 1;
}

int output_init() { return VC_Init(); }

void output_exit()
{
    VC_Exit();
    sound_close();
}

int output_reset() { return 0; }

int output_play_start()
{
    const int result = VC_PlayStart();
    sound_start(mix_music_block);
    return result;
}

void output_play_stop()
{
    sound_stop();
    VC_PlayStop();
}

// The output pulls the music itself (platform/machine/sound.h); the library's update call has
// nothing to do.
void output_update() {}

MDRIVER make_driver(const char* name, const char* alias, BOOL (*is_present)())
{
    return MDRIVER{nullptr, name, "1.0", 255, 255, alias, nullptr, nullptr, is_present,
                   VC_SampleLoad, VC_SampleUnload, VC_SampleSpace, VC_SampleLength, output_init, output_exit,
                   output_reset, VC_SetNumVoices, output_play_start, output_play_stop, output_update, nullptr,
                   VC_VoiceSetVolume, VC_VoiceGetVolume, VC_VoiceSetFrequency, VC_VoiceGetFrequency,
                   VC_VoiceSetPanning, VC_VoiceGetPanning, VC_VoicePlay, VC_VoiceStop, VC_VoiceStopped,
                   VC_VoiceGetPosition, VC_VoiceRealVolume};
}

MDRIVER sdl_output = make_driver("SDL2 audio", "sdl2", device_present);
MDRIVER silent_output = make_driver("Silence", "silence", silence_present);

}  // namespace

void register_output_drivers()
{
    // libmikmod appends each driver to its list and detection takes the first present one.
    MikMod_RegisterDriver(&sdl_output);
    MikMod_RegisterDriver(&silent_output);
}
