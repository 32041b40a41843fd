// A small libretro frontend for the tests: loads the core with dlopen, answers its environment
// calls, runs it frame by frame and keeps what each frame gave (the picture's fingerprint, size
// and rate, the music), as a frontend such as RetroArch would take them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct frontend_frame {
    uint64_t fingerprint = 0;  // the core's fingerprint of the screen the frame shows
    uint64_t pixels_hash = 0;  // a hash of the pixels given
    int width = 0;
    int height = 0;
    double hz = 0;             // the rate announced for it
    size_t audio_frames = 0;   // stereo frames given with it
};

struct frontend_record {
    std::vector<frontend_frame> frames;      // the runs that gave a new picture
    std::vector<int16_t> audio;              // all the music given, interleaved stereo
    std::map<size_t, std::vector<uint32_t>> pixels;  // the pictures of the frames asked for
    int shutdowns = 0;                       // the core asked for its content to end
    int runs = 0;                            // retro_run calls
};

// Opens the core (fails the test when it cannot), retro_init done.
void open_core();
// retro_deinit, then dlclose.
void close_core();
// retro_load_game with no content, after setting the options given (key, value).
bool load_core(const std::map<std::string, std::string>& options = {});
void unload_core();
void reset_core();
// Options changed between runs, as a frontend's menu changes them.
void set_core_option(const std::string& key, const std::string& value);

// Runs `count` frames, or to the core's request to end (then one run more), into `record`.
void run_core(frontend_record& record, int count);
// Keeps the pixels of these frames (indexes into record.frames) as they are given.
void keep_pixels(const std::set<size_t>& frames);

// Input for the next runs: the pad's buttons held (RETRO_DEVICE_ID_JOYPAD_* bits), and a key
// of the frontend's keyboard (its libretro key code) pressed or released.
void hold_pad(uint32_t buttons);
void press_key(unsigned retro_key, bool down);

// What the core told of itself: its variables' definitions, its pad buttons' descriptions,
// and whether it asked to run without content.
struct core_declarations {
    std::map<std::string, std::string> variables;
    int pad_descriptors = 0;
    bool no_game = false;
    bool keyboard = false;
    double first_hz = 0;
};
core_declarations core_declared();
