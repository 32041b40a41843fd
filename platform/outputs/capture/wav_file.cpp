// The music as heard in a WAV file: 44,100 Hz, 16-bit stereo, little-endian on any host.

#include "wav_file.h"

#include "capture_files.h"

#include <cerrno>

namespace {

bool put_le(FILE* file, uint32_t value, int bytes)
{
    // Lowest byte first: 44100, 0xAC44, goes out as 44 then AC.
    for (int i = 0; i < bytes; ++i)
        if (std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file) == EOF)
            return false;
    return true;
}

// A RIFF header for 44,100 Hz 16-bit stereo.
bool write_wav_header(FILE* file, uint64_t frames)
{
    // Four bytes a frame, two samples of two bytes: 44100 frames make 176400.
    const uint32_t data_bytes = static_cast<uint32_t>(frames * 4);
    return std::fputs("RIFF", file) >= 0 && put_le(file, 36 + data_bytes, 4) && std::fputs("WAVEfmt ", file) >= 0 &&
           put_le(file, 16, 4) && put_le(file, 1, 2) && put_le(file, 2, 2) && put_le(file, 44100, 4) &&
           put_le(file, 44100 * 4, 4) && put_le(file, 4, 2) && put_le(file, 16, 2) && std::fputs("data", file) >= 0 &&
           put_le(file, data_bytes, 4);
}

}  // namespace

void open_wav(wav_file& wav, const std::string& path)
{
    if (path.empty())
        return;
    wav.path = path;
    wav.file = open_capture_file(path);
    // Seeking by nothing moves nothing, but fails on a pipe, which tells the two apart.
    wav.seekable = std::fseek(wav.file, 0, SEEK_CUR) == 0;
    // A reader of a pipe waits for the header before it opens the capture's next file.
    if (!write_wav_header(wav.file, 0) || (!wav.seekable && std::fflush(wav.file) != 0))
        fail_capture_file(path, errno);
}

void write_wav(wav_file& wav, const int16_t* frames, int count)
{
    if (!wav.file || count <= 0)
        return;
    // Written byte by byte, so the file is the same on any host.
    for (int i = 0; i < count * 2; ++i)
        if (!put_le(wav.file, static_cast<uint16_t>(frames[i]), 2))
            fail_capture_file(wav.path, errno);
    wav.frames += static_cast<uint64_t>(count);
}

void write_wav_silence(wav_file& wav, uint64_t count)
{
    // 512 samples are 256 stereo frames, so 600 frames go out as 256, 256 and 88.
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
    if (wav.seekable && (std::fseek(wav.file, 0, SEEK_SET) != 0 || !write_wav_header(wav.file, wav.frames)))
        fail_capture_file(wav.path, errno);
    close_capture_file(wav.file, wav.path);
}
