// The capture tool's output of the machine: indexed PNG frames, a log of what ran when, a WAV
// of the music, a video stream, a contact sheet, and the key presses and stop it schedules by
// retrace. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct capture_range {
    int64_t first;
    int64_t last;
};

struct capture_key {
    int64_t retrace;
    uint8_t make_code;
    bool pressed;
};

// A pause as the Pause key makes it: from retrace `retrace` for `duration` ns of wall time.
struct capture_pause {
    int64_t retrace;
    int64_t duration;
};

struct capture_options {
    std::string frame_dir;                 // empty: no frames written
    bool all_frames = false;
    std::vector<capture_range> frames;
    std::string log_path;                  // empty: no log
    std::string wav_path;                  // empty: no WAV
    std::string video_path;                // empty: no video stream
    int video_width = 960;
    int video_height = 720;
    bool video_yuv420p = false;            // planar YUV 4:2:0 in place of bgr0
    bool video_gentle = false;             // the video as the gentle mode presents it
    std::string video_audio_path;          // the music as a WAV that starts with the video
    std::string hashes_path;               // empty: no frame fingerprints
    std::string sheet_path;                // empty: no contact sheet
    std::vector<int64_t> sheet_frames;     // the frames of the sheet, in its order
    int sheet_columns = 4;
    std::vector<capture_key> keys;
    int64_t stop_at = -1;                  // retrace at which the run is ended, -1: never
    std::vector<capture_pause> pauses;
};

// The video stream: raw 32-bit frames (bytes blue, green, red, 0: ffmpeg's bgr0), or planar
// YUV 4:2:0 frames (ffmpeg's yuv420p, BT.601, limited range), of the screen as the window
// shows it, at the 320x200 mode's rate (capture_video_rate), from the first frame in a
// graphics mode to the last.

// The video's frame rate as an encoder takes it: "CLOCK/CLOCKS-A-FRAME", 25175000/359200.
std::string capture_video_rate();

struct machine_output;

// The capture tool's output of the machine: makes the frames' folder and opens the files the
// options name, before anything runs. An output that cannot be made, opened, written or
// closed ends the program with "cannot write FILE: reason", the swap file removed, status 1
// (capture_files.h); a run that ends with frames asked for and none of them written ends with
// status 2, as a wrong option does.
const machine_output* capture_output(const capture_options& options);
// The frames of the contact sheet, when they are known only after capture_output.
void set_capture_sheet_frames(const std::vector<int64_t>& frames);
