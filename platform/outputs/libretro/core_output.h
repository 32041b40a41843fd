// The libretro core's output of the machine: the show runs on a thread of its own, in virtual
// time, and hands over to the frontend at every frame, with the music heard during that frame's
// time; the frontend's keys reach it at its next touch point. The show and the frontend take
// turns, never running at once. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <vector>

// What one turn of the show gives the frontend.
struct core_frame {
    bool shown = false;             // a new frame; false: the last one again
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, width * height
    int width = 0;
    int height = 0;
    double hz = 0;                  // the rate of the mode the frame is in, or the display's
    uint64_t fingerprint = 0;       // the screen's (screen_hash.h), as the capture tool lists it
    std::vector<int16_t> audio;     // 44,100 Hz stereo, interleaved
};

// The show itself, which the program that builds the core gives: runs it from its beginning
// (with the title picture or without it), again from another part at each jump, and does not
// return; puts its program-wide state back as at the program's start.
[[noreturn]] void run_core_show(bool with_title);
void reset_core_show();

// Starts the show's thread, which waits for the first turn. A turn for each frame of the show
// (display_hz 0), or for blended motion one for each refresh of a display at display_hz: the
// frame on the VGA's screen a frame earlier, the frame before it mixed in between two frames.
void core_start_show(bool with_title, double display_hz);
// The show runs to its next frame: false once it has ended (its exit path run), with nothing
// more to give.
bool core_run_frame(core_frame* frame);
// Ends the show's thread wherever the show stands, its state put back for a start again.
void core_stop_show();
bool core_show_running();

// Input, from any thread: a key of the emulated keyboard, or a jump of `step` parts.
void core_key_event(uint8_t make_code, bool extended, bool pressed);
void core_jump(int step);

// The CRT look: the frames from the next one on, drawn at crt_width x crt_height.
constexpr int crt_width = 1280;
constexpr int crt_height = 960;
void core_set_crt(bool crt);
