// The capture tool's output of the machine: it hands each frame to the files the options ask
// for, delivers the scheduled keys, pauses and stop at their retraces, and writes the log and
// the music as heard.
#include "capture.h"

#include "capture_files.h"
#include "contact_sheet.h"
#include "frame_files.h"
#include "video_stream.h"
#include "wav_file.h"

#include "platform/machine/output.h"
#include "platform/machine/vga_view.h"
#include "platform/picture/screen_hash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct capture_state {
    bool active = false;
    capture_options options;
    FILE* log = nullptr;
    FILE* hashes = nullptr;
    wav_file wav;
    wav_file video_audio;
    video_stream video;
    contact_sheet sheet;
    clock_time resume_at = -1;     // wall time at which a scheduled pause ends
    int64_t first_shown = -1;      // the first and last frames shown in a graphics mode
    int64_t last_shown = -1;
    int64_t frames_written = 0;
};

capture_state cap;

bool frame_selected(int64_t n)
{
    if (cap.options.frame_dir.empty())
        return false;
    if (cap.options.all_frames)
        return true;
    for (const capture_range& range : cap.options.frames)
        if (n >= range.first && n <= range.last)
            return true;
    return false;
}

void capture_start(const capture_options& options)
{
    cap = capture_state{};
    cap.active = true;
    cap.options = options;
    if (!options.frame_dir.empty())
        make_capture_folder(options.frame_dir);
    if (!options.log_path.empty())
        cap.log = open_capture_file(options.log_path);
    open_wav(cap.wav, options.wav_path);
    open_wav(cap.video_audio, options.video_audio_path);
    if (!options.video_path.empty())
        open_video(cap.video, options.video_path, options.video_width, options.video_height, options.video_yuv420p,
                   options.video_gentle);
    if (!options.hashes_path.empty())
        cap.hashes = open_capture_file(options.hashes_path);
    if (!options.sheet_path.empty()) {
        open_sheet(cap.sheet, options.sheet_path, options.sheet_columns);
        set_sheet_frames(cap.sheet, options.sheet_frames);
    }
}

void capture_retrace_began(int64_t n)
{
    for (const capture_key& key : cap.options.keys)
        if (key.retrace == n)
            machine_key_event(key.make_code, false, key.pressed);
    if (n == cap.options.stop_at)
        machine_request_close();
    for (const capture_pause& pause : cap.options.pauses)
        if (pause.retrace == n) {
            machine_set_paused(true);
            cap.resume_at = clock_wall_now() + pause.duration;
        }
}

// A scheduled pause ends once its time has passed on the wall clock.
void capture_poll_input()
{
    if (cap.resume_at >= 0 && clock_wall_now() >= cap.resume_at) {
        cap.resume_at = -1;
        machine_set_paused(false);
    }
}

// Waits for the frame files being written; a file that could not be written ends the
// program with status 1.
void finish_frame_files()
{
    std::string failed;
    int error = 0;
    if (!frame_files_finish(&failed, &error))
        fail_capture_file(failed, error);
}

void capture_present(int64_t n, const vga_view& view, clock_time shown_from, clock_time shown_until)
{
    if (view.mode == vga_mode::text)
        return;
    if (cap.first_shown < 0)
        cap.first_shown = n;
    cap.last_shown = n;
    if (cap.video.file)
        write_video_frames(cap.video, view, shown_from, shown_until);
    add_to_sheet(cap.sheet, n, view);
    if (cap.hashes && std::fprintf(cap.hashes, "%lld %016llx\n", static_cast<long long>(n),
                                   static_cast<unsigned long long>(hash_screen(view))) < 0)
        fail_capture_file(cap.options.hashes_path, errno);
    if (!frame_selected(n))
        return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/frame-%06lld.png", cap.options.frame_dir.c_str(), static_cast<long long>(n));
    frame_files_add(view, path);
    ++cap.frames_written;
    if (frame_files_failed())
        finish_frame_files();
}

void capture_log(const char* fields)
{
    if (cap.log && std::fprintf(cap.log, "{%s}\n", fields) < 0)
        fail_capture_file(cap.options.log_path, errno);
}

void capture_music_started()
{
    // The video's sound starts with its first frame: silence up to the music's first note.
    if (!cap.video_audio.file || !cap.video.started)
        return;
    const clock_time lead = clock_now() - cap.video.start;
    write_wav_silence(cap.video_audio, static_cast<uint64_t>(lead) * 44100 / 1000000000);
}

void capture_hear(const int16_t* frames, int count)
{
    if (!frames) {
        write_wav_silence(cap.wav, static_cast<uint64_t>(count));
        write_wav_silence(cap.video_audio, static_cast<uint64_t>(count));
        return;
    }
    write_wav(cap.wav, frames, count);
    write_wav(cap.video_audio, frames, count);
}

// Frames were asked for and the list holds none of the run's: a mistake in the list, which
// ends the run as a wrong option does.
void check_frames_written(int status)
{
    if (status != 0 || cap.options.frame_dir.empty() || cap.frames_written > 0)
        return;
    if (cap.first_shown < 0)
        std::fprintf(stderr, "demo-capture: --frames selects no frame: the run showed none\n");
    else
        std::fprintf(stderr, "demo-capture: --frames selects no frame of the run, which showed frames %lld to %lld\n",
                     static_cast<long long>(cap.first_shown), static_cast<long long>(cap.last_shown));
    std::exit(2);
}

void capture_finish(int status)
{
    if (!cap.active)
        return;
    close_capture_file(cap.log, cap.options.log_path);
    close_capture_file(cap.hashes, cap.options.hashes_path);
    close_wav(cap.wav);
    close_wav(cap.video_audio);
    write_sheet(cap.sheet);
    close_video(cap.video);
    cap.active = false;
    finish_frame_files();
    check_frames_written(status);
}

}  // namespace

void set_capture_sheet_frames(const std::vector<int64_t>& frames)
{
    cap.options.sheet_frames = frames;
    set_sheet_frames(cap.sheet, frames);
}

std::string capture_video_rate()
{
    return std::to_string(vga_pixel_clock_hz) + "/" + std::to_string(vga_clocks_320x200);
}

const machine_output* capture_output(const capture_options& options)
{
    static const machine_output output{
        .present = capture_present,
        .retrace_began = capture_retrace_began,
        .poll_input = capture_poll_input,
        .music_started = capture_music_started,
        .hear = capture_hear,
        .log = capture_log,
        .finish = capture_finish,
    };
    capture_start(options);
    return &output;
}
