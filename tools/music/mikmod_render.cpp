// Plays a module through libmikmod's software mixer exactly as the show sets it up.

#include "mikmod_render.h"

#include <mikmod.h>

#include <cstring>

void register_mikmod_once()
{
    static bool registered = false;
    if (registered)
        return;
    MikMod_RegisterLoader(&load_xm);
    MikMod_RegisterDriver(&drv_nos);
    registered = true;
}

std::vector<int16_t> render_with_mikmod(const char* path, int positions, const char* channels)
{
    // These globals must be set before MikMod_Init, which reads them to set up the mixer.
    md_mixfreq = 44100;
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_INTERP;
    md_device = 0;
    register_mikmod_once();
    if (MikMod_Init("") != 0)
        return {};
    MODULE* module = Player_Load(path, 64, 0);
    if (!module) {
        MikMod_Exit();
        return {};
    }
    module->loop = 1;
    MikMod_SetNumVoices(module->numchn, -1);
    Player_Start(module);
    // Each channel is matched by one digit, so "035" leaves 0, 3 and 5 sounding.
    if (channels)
        for (int channel = 0; channel < module->numchn; ++channel)
            if (!std::strchr(channels, '0' + channel))
                Player_Mute(channel);
    // The mixer runs the player's ticks itself as it fills the buffer, as in the show.
    const long frames = frames_per_position * positions;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    // A stereo 16-bit frame is 4 bytes. One position takes 27 blocks of 4096 frames and a last one
    // of 2304.
    for (long done = 0; done < frames;) {
        const long count = frames - done < 4096 ? frames - done : 4096;
        VC_WriteBytes(reinterpret_cast<SBYTE*>(out.data() + done * 2), static_cast<ULONG>(count * 4));
        done += count;
    }
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();
    return out;
}
