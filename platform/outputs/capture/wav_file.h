// The music as heard in a WAV file: 44,100 Hz, 16-bit stereo, little-endian whatever the host,
// its sizes filled in when it is closed. Into a pipe (an encoder reading a FIFO as the show
// runs) the header goes out at once with sizes of 0, which readers take as "up to the end".
// Internal to the capture output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct wav_file {
    FILE* file = nullptr;
    std::string path;
    uint64_t frames = 0;
    bool seekable = false;         // a file whose header can be filled in at the end
};

// Opens the file at `path` with a header of no frames; an empty path opens none, and the
// writes then do nothing.
void open_wav(wav_file& wav, const std::string& path);
// `count` interleaved stereo frames.
void write_wav(wav_file& wav, const int16_t* frames, int count);
void write_wav_silence(wav_file& wav, uint64_t count);
// Fills in the sizes, where the file can seek, and closes it.
void close_wav(wav_file& wav);
