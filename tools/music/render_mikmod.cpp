// Renders the first positions of a module through libmikmod with the show's settings, reports
// the peak and loudness and optionally writes a WAV file; CHANNELS (such as "035") keeps only
// those channels, for listening to parts of the mix:
//   render-music-mikmod MODULE.xm POSITIONS [OUTPUT.wav [CHANNELS]]
#include "mikmod_render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void put32(FILE* f, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool write_wav(const char* path, const std::vector<int16_t>& samples)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 2);
    put32(f, 44100);
    put32(f, 44100 * 4);
    put16(f, 4);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    const bool written = std::fwrite(samples.data(), 2, samples.size(), f) == samples.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MODULE.xm POSITIONS [OUTPUT.wav [CHANNELS]]\n", argv[0]);
        return 2;
    }
    const std::vector<int16_t> out = render_with_mikmod(argv[1], std::atoi(argv[2]), argc > 4 ? argv[4] : nullptr);
    if (out.empty()) {
        std::fprintf(stderr, "cannot play %s\n", argv[1]);
        return 1;
    }
    int peak = 0;
    double sum = 0;
    for (int16_t v : out) {
        const int a = v < 0 ? -v : v;
        peak = a > peak ? a : peak;
        sum += static_cast<double>(v) * v;
    }
    std::printf("peak %.2f dBFS, rms %.2f dBFS\n", 20 * std::log10(peak / 32768.0 + 1e-12),
                20 * std::log10(std::sqrt(sum / out.size()) / 32768.0 + 1e-12));
    if (argc > 3 && !write_wav(argv[3], out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
