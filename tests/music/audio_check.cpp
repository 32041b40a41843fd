// Reading rendered WAV files and measuring them as a listener would notice.

#include "audio_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

// Parses 16-bit stereo WAV data, measures it, and runs shell commands for the tests. Samples stay
// interleaved, so frame f sits at indices 2f and 2f + 1, and frame ranges leave out their end
// frame. The loudness functions share one path: weighted_blocks turns both filtered channels into
// 100 ms powers, which integrated_loudness gates and short_term_loudness averages over 3 s.
// mean_short_term works on the latter's result and needs the same rate.
uint32_t get(const std::vector<uint8_t>& b, size_t at, int size)
{
    uint32_t v = 0;
    // The highest byte goes in first because WAV numbers are little-endian: 44 AC 00 00 gives
    // 0xAC44, or 44100.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

// The tiny offset keeps the logarithm finite: level 0 gives -240 dB, and 16384 about -6 dB.
double to_db(double level) { return 20.0 * std::log10(level / 32768.0 + 1e-12); }

// A negative end means the last frame; other values are not clamped, so they must not exceed
// audio.frames().
long end_of(const stereo_audio& audio, long end_frame) { return end_frame < 0 ? audio.frames() : end_frame; }

}  // namespace

stereo_audio read_wav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg return the size; a file that does not open leaves b empty and
    // returns at the size check.
    std::vector<uint8_t> b(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    stereo_audio audio;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF")
        return audio;
    bool format_ok = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const size_t size = get(b, at + 4, 4);
        if (at + 8 + size > b.size())
            break;
        if (id == "fmt " && size >= 16) {
            // This chunk must precede the data chunk. The rate is stored even for a refused
            // format, so empty samples, not a zero rate, mark a failed read.
            format_ok = get(b, at + 8, 2) == 1 && get(b, at + 10, 2) == 2 && get(b, at + 22, 2) == 16;
            audio.rate = static_cast<int>(get(b, at + 12, 4));
        } else if (id == "data" && format_ok) {
            audio.samples.resize(size / 2);
            const uint8_t* data = b.data() + at + 8;
            for (size_t i = 0; i < audio.samples.size(); ++i)
                audio.samples[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return audio;
}

double peak_dbfs(const stereo_audio& audio, long first_frame, long end_frame)
{
    int peak = 0;
    const int16_t* s = audio.samples.data();
    for (long i = first_frame * 2, end = end_of(audio, end_frame) * 2; i < end; ++i) {
        const int v = s[i] < 0 ? -s[i] : s[i];
        peak = v > peak ? v : peak;
    }
    return to_db(peak);
}

double rms_dbfs(const stereo_audio& audio, long first_frame, long end_frame)
{
    double sum = 0;
    const long end = end_of(audio, end_frame);
    const int16_t* s = audio.samples.data();
    for (long i = first_frame * 2; i < end * 2; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    // Both channels are pooled, hence twice the frames; the minimum of 1 avoids 0 / 0 on an empty
    // range.
    return to_db(std::sqrt(sum / std::max(1L, (end - first_frame) * 2)));
}

double longest_silence(const stereo_audio& audio, long first_frame)
{
    const long window = audio.rate / 100;
    long run = 0;
    long longest = 0;
    for (long start = first_frame; start + window <= audio.frames(); start += window) {
        run = rms_dbfs(audio, start, start + window) < -60.0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * 0.01;
}

double side_to_mid_db(const stereo_audio& audio)
{
    double side = 0;
    double mid = 0;
    for (long f = 0; f < audio.frames(); ++f) {
        const double l = audio.samples[f * 2];
        const double r = audio.samples[f * 2 + 1];
        side += (l - r) * (l - r);
        mid += (l + r) * (l + r);
    }
    // Left 3000 with right 1000 gives 2000 squared against 4000 squared, about -6 dB. The offsets
    // make complete silence 0 dB.
    return 10.0 * std::log10((side + 1e-9) / (mid + 1e-9));
}

namespace {

// Keeps the last two inputs and outputs, so one instance must see a single channel's samples in
// order. The assignments in make_k_weighting reset that history to zero.
struct biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting of ITU-R BS.1770 at any rate: a high shelf of +4 dB above about 1.7 kHz,
// then a high-pass at 38 Hz (the standard's constants for the analogue prototypes).
void make_k_weighting(int rate, biquad& shelf, biquad& high_pass)
{
    const double pi = 3.14159265358979323846;
    double k = std::tan(pi * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    // Dividing by a0 suits biquad::run, which assumes a leading feedback coefficient of 1. The
    // gain is 1 at 0 Hz and rises to vh, about 1.585.
    shelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    high_pass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

namespace {

// Mean square of the K-weighted signal, summed over the channels, per 100 ms block.
std::vector<double> weighted_blocks(const stereo_audio& audio, long first_frame, long end_frame)
{
    biquad shelf[2], high_pass[2];
    for (int c = 0; c < 2; ++c)
        make_k_weighting(audio.rate, shelf[c], high_pass[c]);
    const long block = audio.rate / 10;
    std::vector<double> blocks;
    double sum = 0;
    for (long f = first_frame, end = end_of(audio, end_frame); f < end; ++f) {
        for (int c = 0; c < 2; ++c) {
            const double y = high_pass[c].run(shelf[c].run(audio.samples[f * 2 + c] / 32768.0));
            sum += y * y;
        }
        // A partial last block is dropped: at 44100 Hz, 10000 frames give two blocks of 4410 and
        // leave out 1180.
        if ((f - first_frame + 1) % block == 0) {
            blocks.push_back(sum / block);
            sum = 0;
        }
    }
    return blocks;
}

double to_lufs(double power) { return -0.691 + 10.0 * std::log10(power + 1e-20); }

}  // namespace

double integrated_loudness(const stereo_audio& audio, long first_frame, long end_frame)
{
    const std::vector<double> blocks = weighted_blocks(audio, first_frame, end_frame);
    std::vector<double> gating;
    // Each entry averages four neighbouring blocks and moves on by one, so 10 blocks give 7
    // entries and 3 give none.
    for (size_t end = 4; end <= blocks.size(); ++end)
        gating.push_back((blocks[end - 4] + blocks[end - 3] + blocks[end - 2] + blocks[end - 1]) / 4);
    const auto gated_mean = [&gating](double threshold) {
        double sum = 0;
        int count = 0;
        for (double power : gating)
            if (to_lufs(power) > threshold) {
                sum += power;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    // If the blocks above -70 LUFS average -20, the second pass keeps those above -30. When none
    // pass, the mean is 0 and the result about -200.7 LUFS.
    const double relative = to_lufs(gated_mean(-70.0)) - 10.0;
    return to_lufs(gated_mean(std::max(-70.0, relative)));
}

std::vector<double> short_term_loudness(const stereo_audio& audio)
{
    const std::vector<double> blocks = weighted_blocks(audio, 0, -1);
    std::vector<double> out;
    for (size_t end = 30; end <= blocks.size(); ++end) {
        double power = 0;
        for (size_t i = end - 30; i < end; ++i)
            power += blocks[i];
        out.push_back(to_lufs(power / 30));
    }
    return out;
}

double mean_short_term(const std::vector<double>& loudness, int rate, long first_frame, long end_frame)
{
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < loudness.size(); ++i) {
        const long window_end = static_cast<long>(i + 30) * (rate / 10);
        // At 44100 Hz entry 0 spans frames 0 to 132300. A negative end_frame matches no window
        // here, and a range under 3 s returns -200.
        if (window_end - 30L * (rate / 10) >= first_frame && window_end <= end_frame) {
            sum += loudness[i];
            ++count;
        }
    }
    return count ? sum / count : -200.0;
}

std::string make_temp_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "music-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::string run_command(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // Only standard output arrives here, so callers add 2>&1 to the command to see its errors too.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int result = pclose(pipe);
    // pclose returns a wait status, not an exit code; a command ended by a signal is reported as
    // -1.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}
