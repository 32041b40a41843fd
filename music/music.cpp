// The show's music: libmikmod playing the embedded module, and the song position the parts read.

#include "music.h"

#include "core/part_frame.h"
#include "core/resources.h"
#include "data/resources.h"
#include "drivers.h"
#include "platform/machine/pc.h"

#include <mikmod.h>

#include <mutex>

namespace {

// The mixer's own lock, held around every call the show makes into the library and around
// every block of mixing, so the output's thread never mixes while the show starts or stops
// the player. The output only ever tries it: a show that holds it never makes the audio device
// wait. It also stands in for the library's lock, which the mixing thread must not take: the
// library holds it while it starts and stops the audio device, which takes the device's lock.
std::mutex mixer_lock;

MODULE* module = nullptr;
MikMod_player_t library_tick = nullptr;
bool driver_ready = false;
sound_stamp tick_stamp;

[[noreturn]] void fail_driver()
{
    // The driver may be up with no module loaded: shut it down so the output stops cleanly.
    if (driver_ready) {
        MikMod_Exit();
        driver_ready = false;
    }
    mixer_lock.unlock();
    fail_program("Driver error.");
}

// Frames of one tick, as the library's mixer counts them: 2.5 / tempo seconds.
int tick_frames()
{
    int bpm = module->bpm + module->relspd;
    bpm = bpm < 32 ? 32 : bpm > 255 ? 255 : bpm;
    return static_cast<int>((44100L * 125L) / (bpm * 50L));
}

}  // namespace

namespace {

// Frames of the current tick the mixer has yet to mix when nothing is mixed (see below).
int unmixed_tick_left = 0;

// What the library's mixer does for `count` frames, without the samples: it runs the player
// whenever a tick's frames are used up, and starts counting the next tick from its tempo.
void run_ticks_unmixed(int count)
{
    while (count > 0) {
        if (unmixed_tick_left == 0) {
            music_tick();
            unmixed_tick_left = tick_frames();
        }
        const int n = count < unmixed_tick_left ? count : unmixed_tick_left;
        unmixed_tick_left -= n;
        count -= n;
    }
}

}  // namespace

// Called by the output's consumer: mixes exactly one tick, which begins with music_tick.
// Null `frames`: nobody hears the music, so the player runs at the same moments unmixed.
int mix_music_block(int16_t* frames, int max_frames, sound_stamp* stamp)
{
    std::unique_lock<std::mutex> lock(mixer_lock, std::try_to_lock);
    if (!lock.owns_lock() || !module)
        return 0;
    int count = tick_frames();
    if (count > max_frames)
        count = max_frames;
    if (frames)
        VC_WriteBytes(reinterpret_cast<SBYTE*>(frames), static_cast<ULONG>(count) * 4);
    else
        run_ticks_unmixed(count);
    *stamp = tick_stamp;
    return count;
}

void music_tick()
{
    // The library's tick also hands the player's tempo to the mixer, which paces the ticks.
    library_tick();
    tick_stamp.position = module->sngpos;
    tick_stamp.row = module->patpos;
}

void start_music()
{
    mixer_lock.lock();
    md_mixfreq = 44100;
    // Interpolated mixing: without it, resampling leaves images of the instruments' tones
    // near 20 kHz. It changes only the samples' values, not the ticks or their timing.
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_INTERP;
    md_device = 0;
    // Once a process: the library would link its last loader to itself if it came again, and
    // then search that list for ever.
    static bool registered = false;
    if (!registered) {
        MikMod_RegisterLoader(&load_xm);
        register_output_drivers();
        registered = true;
    }
    const MikMod_player_t previous = MikMod_RegisterPlayer(music_tick);
    if (previous != music_tick)  // started before in this process: keep the library's own
        library_tick = previous;
    if (MikMod_Init("") != 0)
        fail_driver();
    driver_ready = true;
    // Staging can end the program, which stops the music: it runs without the lock.
    mixer_lock.unlock();
    stage_resource(music_module.data, music_module.length);
    mixer_lock.lock();
    module = Player_Load(swap_file_name, 64, 0);
    if (!module)
        fail_driver();
    // After the last position the song goes on from the restart position.
    module->wrap = 1;
    module->loop = 1;
    MikMod_SetNumVoices(module->numchn, -1);
    unmixed_tick_left = 0;
    Player_Start(module);
    mixer_lock.unlock();
    trace_music_start();
}

void stop_music()
{
    std::lock_guard<std::mutex> lock(mixer_lock);
    if (module) {
        Player_Stop();
        Player_Free(module);
        module = nullptr;
    }
    if (driver_ready) {
        MikMod_Exit();
        driver_ready = false;
    }
}

int16_t song_position() { return music_clock_position(); }
uint16_t pattern_row() { return music_clock_row(); }

// Set when the module is loaded and never changed by the player, so read without the lock.
int16_t song_length() { return module ? static_cast<int16_t>(module->numpos) : 0; }
int16_t song_restart_position() { return module ? static_cast<int16_t>(module->reppos) : 0; }
