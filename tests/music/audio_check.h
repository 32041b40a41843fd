// Reading rendered WAV files and measuring them as a listener would notice: level, silence,
// stereo width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct stereo_audio {
    int rate = 0;
    std::vector<int16_t> samples;   // interleaved left, right
    long frames() const { return static_cast<long>(samples.size() / 2); }
};

// 16-bit stereo PCM WAV; an empty result when the file is something else.
stereo_audio read_wav(const std::string& path);

double peak_dbfs(const stereo_audio& audio, long first_frame = 0, long end_frame = -1);
double rms_dbfs(const stereo_audio& audio, long first_frame = 0, long end_frame = -1);
// Longest run, in seconds, of 10 ms windows quieter than -60 dBFS, from first_frame on.
double longest_silence(const stereo_audio& audio, long first_frame);
// Level of the difference of the channels against their sum, in dB: very low for mono.
double side_to_mid_db(const stereo_audio& audio);

// Short-term loudness as EBU R 128 defines it (K-weighted, both channels, 3 s windows), in
// LUFS, every 100 ms: entry i is the window that ends at frame (i + 30) * rate / 10.
std::vector<double> short_term_loudness(const stereo_audio& audio);
// The mean of the short-term loudness over the windows that lie wholly between two frames.
double mean_short_term(const std::vector<double>& loudness, int rate, long first_frame, long end_frame);

// Integrated loudness as EBU R 128 defines it, in LUFS, between two frames: the mean of the
// 400 ms blocks (75% overlap) that pass the absolute gate of -70 LUFS and the relative gate
// 10 LU below the mean of those.
double integrated_loudness(const stereo_audio& audio, long first_frame, long end_frame);

// A fresh directory under the system's temporary one.
std::string make_temp_dir();
// Runs a shell command and returns what it printed on standard output.
std::string run_command(const std::string& command, int* status = nullptr);
