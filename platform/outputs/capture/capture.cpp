#include "capture.h"

#include "frame_files.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/machine/output.h"
#include "platform/machine/pc.h"
#include "platform/machine/vga.h"
#include "platform/picture/png_file.h"
#include "platform/picture/scale.h"
#include "platform/picture/screen_hash.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <fcntl.h>
#endif

namespace {

struct wav_file {
    FILE* file = nullptr;
    std::string path;
    uint64_t frames = 0;
};

struct video_stream {
    FILE* file = nullptr;
    bool started = false;
    clock_time start = 0;          // the first graphics frame's retrace
    int64_t next = 0;              // the next video frame to write
    scale_plan plan;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> yuv;      // the frame in YUV 4:2:0, when the stream carries that
};

// Tiles of 320x240, each a frame as the window shows it.
struct contact_sheet {
    static constexpr int tile_w = 320, tile_h = 240;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    scale_plan plan;
};

struct capture_state {
    bool active = false;
    contact_sheet sheet;
    capture_options options;
    FILE* log = nullptr;
    FILE* hashes = nullptr;
    wav_file wav;
    wav_file video_audio;
    video_stream video;
    clock_time resume_at = -1;     // wall time at which a scheduled pause ends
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

// An output that cannot be written ends the run, with the reason: a run with a file missing
// is no success. The swap file goes too, as at the end of a run.
[[noreturn]] void fail_output(const std::string& path, int error)
{
    std::fflush(stdout);
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path.c_str(), std::strerror(error ? error : EIO));
    remove_swap_file();
    std::exit(1);
}

bool put_le(FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        if (std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file) == EOF)
            return false;
    return true;
}

// A RIFF header for 44,100 Hz 16-bit stereo; the sizes are filled in at the end.
bool write_wav_header(FILE* file, uint64_t frames)
{
    const uint32_t data_bytes = static_cast<uint32_t>(frames * 4);
    return std::fputs("RIFF", file) >= 0 && put_le(file, 36 + data_bytes, 4) && std::fputs("WAVEfmt ", file) >= 0 &&
           put_le(file, 16, 4) && put_le(file, 1, 2) && put_le(file, 2, 2) && put_le(file, 44100, 4) &&
           put_le(file, 44100 * 4, 4) && put_le(file, 4, 2) && put_le(file, 16, 2) && std::fputs("data", file) >= 0 &&
           put_le(file, data_bytes, 4);
}

FILE* open_output(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        fail_output(path, errno);
    return file;
}

// Closes an output; a close that fails (the last of the data could not be written) fails the run.
void close_output(FILE*& file, const std::string& path)
{
    if (!file)
        return;
    const bool failed = std::ferror(file) != 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (failed || !closed)
        fail_output(path, errno);
}

// The folder for the frames, made with its parents when missing.
void make_frame_folder(const std::string& dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!std::filesystem::is_directory(dir))
        fail_output(dir, error ? error.value() : ENOTDIR);
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        fail_output(dir, errno);
}

// The contact sheet is written at the end: make sure now that it can be.
void check_sheet_path(const std::string& path)
{
    FILE* file = open_output(path);
    close_output(file, path);
}

}  // namespace

bool parse_frame_number(const char*& p, int64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > capture_max_frame)
            return false;
        ++p;
    }
    *value = v;
    return true;
}

bool parse_frame_list(const char* text, capture_options* options)
{
    if (std::strcmp(text, "all") == 0) {
        options->all_frames = true;
        return true;
    }
    const char* p = text;
    for (;;) {
        capture_range range{};
        if (!parse_frame_number(p, &range.first))
            return false;
        range.last = range.first;
        if (*p == '-') {
            ++p;
            if (!parse_frame_number(p, &range.last) || range.last < range.first)
                return false;
        }
        options->frames.push_back(range);
        if (*p == '\0')
            return true;
        if (*p++ != ',')
            return false;
    }
}

namespace {

void open_wav(wav_file& wav, const std::string& path)
{
    if (path.empty())
        return;
    wav.path = path;
    wav.file = open_output(path);
    if (!write_wav_header(wav.file, 0))
        fail_output(path, errno);
}

void write_wav(wav_file& wav, const int16_t* frames, int count)
{
    if (!wav.file || count <= 0)
        return;
    // Little-endian 16-bit samples, written byte by byte so the file is the same on any host.
    for (int i = 0; i < count * 2; ++i)
        if (!put_le(wav.file, static_cast<uint16_t>(frames[i]), 2))
            fail_output(wav.path, errno);
    wav.frames += static_cast<uint64_t>(count);
}

void write_wav_silence(wav_file& wav, uint64_t count)
{
    static const int16_t zeros[512] = {};
    while (count > 0) {
        const int n = count < 256 ? static_cast<int>(count) : 256;
        write_wav(wav, zeros, n);
        count -= static_cast<uint64_t>(n);
    }
}

void close_wav(wav_file& wav)
{
    if (!wav.file)
        return;
    if (std::fseek(wav.file, 0, SEEK_SET) != 0 || !write_wav_header(wav.file, wav.frames))
        fail_output(wav.path, errno);
    close_output(wav.file, wav.path);
}

// Video frame k is the picture in force at start + k periods of the 320x200 mode.
clock_time video_frame_time(int64_t k)
{
    return cap.video.start + k * 359200 * 40000 / 1007;
}

void write_video_frames(const vga_view& view, clock_time shown_from, clock_time shown_until)
{
    video_stream& v = cap.video;
    const int w = cap.options.video_width, h = cap.options.video_height;
    if (!v.started) {
        v.started = true;
        v.start = shown_from;
        // Around the border: black.
        v.pixels.assign(static_cast<size_t>(w) * h, cap.options.video_yuv420p ? yuv_colour(0) : 0);
        if (cap.options.video_yuv420p) {
            v.yuv.resize(static_cast<size_t>(w) * h * 3 / 2);
            split_yuv420p(v.pixels.data(), w, h, 0, h, v.yuv.data());
        }
    }
    if (video_frame_time(v.next) >= shown_until)
        return;
    uint32_t colours[256];
    make_screen_colours(view, colours);
    if (cap.options.video_yuv420p)
        for (uint32_t& colour : colours)
            colour = yuv_colour(colour);
    const drawn_rows band = render_screen(view, v.plan, colours, reinterpret_cast<uint8_t*>(v.pixels.data()), w, h, w * 4);
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (cap.options.video_yuv420p) {
        // Only the rows drawn anew need splitting into planes: the rest are as they were.
        split_yuv420p(v.pixels.data(), w, h, band.first, band.count, v.yuv.data());
        bytes = v.yuv.data();
        size = v.yuv.size();
    } else {
        bytes = pack_bgr0(v.pixels.data(), v.pixels.size(), v.bytes);
        size = v.pixels.size() * 4;
    }
    for (; video_frame_time(v.next) < shown_until; ++v.next)
        if (std::fwrite(bytes, 1, size, v.file) != size)
            fail_output(cap.options.video_path, errno);
}

// A video stream into a pipe (an encoder reading a FIFO) moves a frame in a few large copies
// rather than many of the pipe's default 64 KiB.
void widen_pipe(FILE* file)
{
#ifdef F_SETPIPE_SZ
    fcntl(fileno(file), F_SETPIPE_SZ, 1 << 20);
#else
    (void)file;
#endif
}

void start_sheet()
{
    contact_sheet& sheet = cap.sheet;
    const int tiles = static_cast<int>(cap.options.sheet_frames.size());
    const int columns = std::max(1, cap.options.sheet_columns);
    sheet.width = columns * contact_sheet::tile_w;
    sheet.height = (tiles + columns - 1) / columns * contact_sheet::tile_h;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0);
}

void add_to_sheet(int64_t n, const vga_view& view)
{
    const std::vector<int64_t>& frames = cap.options.sheet_frames;
    contact_sheet& sheet = cap.sheet;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] != n)
            continue;
        uint32_t colours[256];
        make_screen_colours(view, colours);
        const int columns = std::max(1, cap.options.sheet_columns);
        const int x = static_cast<int>(i) % columns * contact_sheet::tile_w;
        const int y = static_cast<int>(i) / columns * contact_sheet::tile_h;
        uint8_t* tile = reinterpret_cast<uint8_t*>(sheet.pixels.data() + static_cast<size_t>(y) * sheet.width + x);
        render_screen(view, sheet.plan, colours, tile, contact_sheet::tile_w, contact_sheet::tile_h, sheet.width * 4);
    }
}

void capture_start(const capture_options& options)
{
    cap = capture_state{};
    cap.active = true;
    cap.options = options;
    if (!options.frame_dir.empty())
        make_frame_folder(options.frame_dir);
    if (!options.log_path.empty())
        cap.log = open_output(options.log_path);
    open_wav(cap.wav, options.wav_path);
    open_wav(cap.video_audio, options.video_audio_path);
    if (!options.video_path.empty()) {
        cap.video.file = open_output(options.video_path);
        widen_pipe(cap.video.file);
    }
    if (!options.hashes_path.empty())
        cap.hashes = open_output(options.hashes_path);
    if (!options.sheet_path.empty()) {
        check_sheet_path(options.sheet_path);
        start_sheet();
    }
}

void capture_retrace_began(int64_t n)
{
    for (const capture_key& key : cap.options.keys)
        if (key.retrace == n)
            keyboard_event(key.make_code, false, key.pressed);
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
        fail_output(failed, error);
}

void capture_present(int64_t n, const vga_view& view, clock_time shown_from, clock_time shown_until)
{
    if (view.mode == vga_mode::text)
        return;
    if (cap.video.file)
        write_video_frames(view, shown_from, shown_until);
    add_to_sheet(n, view);
    if (cap.hashes && std::fprintf(cap.hashes, "%lld %016llx\n", static_cast<long long>(n),
                                   static_cast<unsigned long long>(hash_screen(view))) < 0)
        fail_output(cap.options.hashes_path, errno);
    if (!frame_selected(n))
        return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s/frame-%06lld.png", cap.options.frame_dir.c_str(), static_cast<long long>(n));
    frame_files_add(view, path);
    if (frame_files_failed())
        finish_frame_files();
}

void capture_log(const char* fields)
{
    if (cap.log && std::fprintf(cap.log, "{%s}\n", fields) < 0)
        fail_output(cap.options.log_path, errno);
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

void capture_finish(int)
{
    if (!cap.active)
        return;
    close_output(cap.log, cap.options.log_path);
    close_output(cap.hashes, cap.options.hashes_path);
    close_wav(cap.wav);
    close_wav(cap.video_audio);
    errno = 0;
    if (!cap.options.sheet_path.empty() &&
        !write_rgb_png(cap.options.sheet_path.c_str(), cap.sheet.width, cap.sheet.height, cap.sheet.pixels.data()))
        fail_output(cap.options.sheet_path, errno);
    close_output(cap.video.file, cap.options.video_path);
    cap.active = false;
    finish_frame_files();
}

}  // namespace

void set_capture_sheet_frames(const std::vector<int64_t>& frames)
{
    cap.options.sheet_frames = frames;
    start_sheet();
}

const machine_output* capture_output(const capture_options& options)
{
    static const machine_output output{
        nullptr, capture_present, capture_retrace_began, capture_poll_input, capture_music_started, capture_hear,
        capture_log, capture_finish,
    };
    capture_start(options);
    return &output;
}
