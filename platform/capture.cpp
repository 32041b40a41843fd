/*
 * Records a run as PNG pictures, a JSON line log and a WAV file, and plays scripted key events
 * into it. All of it hangs on one file-wide state: capture_start resets it and opens the outputs,
 * the hooks for retraces, frames and sound consult it and return at once when their output is off,
 * and capture_finish completes and closes the files. The trace functions format their own fields
 * and pass them through log_event to capture_log. An output that cannot be opened ends the process
 * with status 1.
 */
#include "capture.h"

#include "keyboard.h"
#include "machine.h"
#include "pc.h"
#include "vga.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A null log or wav is the off switch for that output, tested by the functions that write to it.
// wav_frames counts stereo pairs, not single samples.
struct capture_state {
    bool active = false;
    capture_options options;
    FILE* log = nullptr;
    FILE* wav = nullptr;
    uint64_t wav_frames = 0;
};

capture_state cap;

// An empty frame_dir turns pictures off even when frames are listed. Ranges include both ends and
// may overlap or come in any order.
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

void write_png(const char* path, const vga_view& view)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path, std::strerror(errno));
        std::exit(1);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a failure by jumping back here, so an error in any later png call of this
    // function lands in this branch.
    if (setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "demo-capture: failed writing %s\n", path);
        std::exit(1);
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.width), static_cast<png_uint_32>(view.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // Three bytes an entry, in the order red, green, blue: entry 2 starts at byte 6.
    for (int i = 0; i < 256; ++i) {
        palette[i].red = dac_to_8bit(view.dac[i * 3]);
        palette[i].green = dac_to_8bit(view.dac[i * 3 + 1]);
        palette[i].blue = dac_to_8bit(view.dac[i * 3 + 2]);
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < view.height; ++y)
        png_write_row(png, view.pixels + static_cast<size_t>(y) * view.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "demo-capture: failed writing %s\n", path);
        std::exit(1);
    }
}

// Lowest byte first: 44100 is 0xAC44 and goes out in 4 bytes as 44 AC 00 00.
void put_le(FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// A RIFF header for 44,100 Hz 16-bit stereo; the sizes are filled in at the end.
void write_wav_header(FILE* file, uint64_t frames)
{
    const uint32_t data_bytes = static_cast<uint32_t>(frames * 4);
    std::fputs("RIFF", file);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the samples, so 36
    // for an empty recording.
    put_le(file, 36 + data_bytes, 4);
    std::fputs("WAVEfmt ", file);
    put_le(file, 16, 4);
    // Format 1 is plain PCM; then come 2 channels, the rate, 176,400 bytes a second, 4 bytes a
    // stereo frame and 16 bits a sample.
    put_le(file, 1, 2);
    put_le(file, 2, 2);
    put_le(file, 44100, 4);
    put_le(file, 44100 * 4, 4);
    put_le(file, 4, 2);
    put_le(file, 16, 2);
    std::fputs("data", file);
    put_le(file, data_bytes, 4);
}

FILE* open_output(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return file;
}

// Leaves p on the first character after the digits; without a digit it fails.
bool parse_number(const char*& p, int64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        // Checked after every digit, so the next multiplication by 10 starts from at most 2^40 and
        // cannot overflow.
        if (v > (int64_t{1} << 40))
            return false;
        ++p;
    }
    *value = v;
    return true;
}

}  // namespace

// "5,10-12" gives the ranges 5..5 and 10..12. Empty text, a backward range such as "7-3" and a
// trailing comma are refused; ranges read before the error stay in options.
bool parse_frame_list(const char* text, capture_options* options)
{
    if (std::strcmp(text, "all") == 0) {
        options->all_frames = true;
        return true;
    }
    const char* p = text;
    for (;;) {
        capture_range range{};
        if (!parse_number(p, &range.first))
            return false;
        range.last = range.first;
        if (*p == '-') {
            ++p;
            if (!parse_number(p, &range.last) || range.last < range.first)
                return false;
        }
        options->frames.push_back(range);
        if (*p == '\0')
            return true;
        if (*p++ != ',')
            return false;
    }
}

void capture_start(const capture_options& options)
{
    cap = capture_state{};
    cap.active = true;
    cap.options = options;
    if (!options.log_path.empty())
        cap.log = open_output(options.log_path);
    if (!options.wav_path.empty()) {
        cap.wav = open_output(options.wav_path);
        // Holds the header's place ahead of the samples until the length is known.
        write_wav_header(cap.wav, 0);
    }
}

void capture_retrace_began(int64_t n)
{
    if (!cap.active)
        return;
    for (const capture_key& key : cap.options.keys)
        if (key.retrace == n)
            keyboard_event(key.make_code, false, key.pressed);
    // Comes after the keys, so those set for the final retrace are still delivered.
    if (n == cap.options.stop_at)
        machine_request_close();
}

void capture_frame_complete(int64_t n)
{
    if (!cap.active || !frame_selected(n))
        return;
    const vga_view view = vga_current_view();
    if (view.mode == vga_mode::text)
        return;
    char path[4096];
    // Padded to six digits so that names sort in frame order: 42 gives frame-000042.png.
    std::snprintf(path, sizeof path, "%s/frame-%06lld.png", cap.options.frame_dir.c_str(), static_cast<long long>(n));
    write_png(path, view);
}

void capture_log(const char* json_fields)
{
    if (!cap.log)
        return;
    std::fprintf(cap.log, "{%s}\n", json_fields);
}

void capture_audio(const int16_t* frames, int count)
{
    if (!cap.wav || count <= 0)
        return;
    // Little-endian 16-bit samples, written byte by byte so the file is the same on any host.
    for (int i = 0; i < count * 2; ++i)
        put_le(cap.wav, static_cast<uint16_t>(frames[i]), 2);
    cap.wav_frames += static_cast<uint64_t>(count);
}

void capture_silence(int count)
{
    static const int16_t zeros[512] = {};
    while (count > 0) {
        // The 512 zeros make 256 stereo frames, so a count of 600 goes out as 256, 256 and 88.
        const int n = count < 256 ? count : 256;
        capture_audio(zeros, n);
        count -= n;
    }
}

void capture_finish()
{
    if (!cap.active)
        return;
    if (cap.log) {
        std::fclose(cap.log);
        cap.log = nullptr;
    }
    if (cap.wav) {
        // The header has a fixed length, so the second one covers the first exactly and leaves the
        // samples alone.
        std::fseek(cap.wav, 0, SEEK_SET);
        write_wav_header(cap.wav, cap.wav_frames);
        std::fclose(cap.wav);
        cap.wav = nullptr;
    }
    cap.active = false;
}

// The show's trace points, written to the log with the frame being composed.
namespace {

void log_event(const char* event, const char* fields)
{
    if (!cap.log)
        return;
    char line[512];
    // The comma before the fields appears only when there are some, which keeps an event without
    // fields valid JSON.
    std::snprintf(line, sizeof line, "\"event\":\"%s\",\"frame\":%lld%s%s", event,
                  static_cast<long long>(vga_last_retrace()), fields[0] ? "," : "", fields);
    capture_log(line);
}

}  // namespace

void trace_part(const char* name)
{
    char fields[256];
    std::snprintf(fields, sizeof fields, "\"name\":\"%s\",\"song_position\":%d,\"pattern_row\":%u", name,
                  music_clock_position(), music_clock_row());
    log_event("part", fields);
}

void trace_window_open(int start_position)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "\"start_position\":%d", start_position);
    log_event("window_open", fields);
}

void trace_window_close(int song_position)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "\"song_position\":%d", song_position);
    log_event("window_close", fields);
}

void trace_music_start() { log_event("music_start", ""); }

void trace_exit(const char* reason, int status)
{
    char fields[128];
    std::snprintf(fields, sizeof fields, "\"reason\":\"%s\",\"status\":%d", reason, status);
    log_event("exit", fields);
}

void trace_mode(int mode)
{
    char fields[32];
    std::snprintf(fields, sizeof fields, "\"mode\":%d", mode);
    log_event("mode", fields);
}

void trace_border(int colour)
{
    char fields[32];
    std::snprintf(fields, sizeof fields, "\"colour\":%d", colour);
    log_event("border", fields);
}
