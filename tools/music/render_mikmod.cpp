// Renders the first positions of a module through libmikmod's software mixer with the show's
// settings, reports the peak and loudness and optionally writes a WAV file; CHANNELS (such as
// "035") keeps only those channels, for listening to parts of the mix:
//   render-music-mikmod MODULE.xm POSITIONS [OUTPUT.wav [CHANNELS]]
#include <mikmod.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

bool write_wav(const char* path, const std::vector<int16_t>& frames)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(frames.size() * 2);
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
    std::fwrite(frames.data(), 2, frames.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MODULE.xm POSITIONS [OUTPUT.wav [CHANNELS]]\n", argv[0]);
        return 2;
    }
    const int positions = std::atoi(argv[2]);
    md_mixfreq = 44100;
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    md_device = 0;
    MikMod_RegisterLoader(&load_xm);
    MikMod_RegisterDriver(&drv_nos);
    if (MikMod_Init("") != 0)
        return 1;
    MODULE* module = Player_Load(argv[1], 64, 0);
    if (!module) {
        MikMod_Exit();
        return 1;
    }
    module->loop = 1;
    MikMod_SetNumVoices(module->numchn, -1);
    Player_Start(module);
    if (argc > 4)
        for (int channel = 0; channel < module->numchn; ++channel)
            if (!std::strchr(argv[4], '0' + channel))
                Player_Mute(channel);
    // A position is 64 rows of 2 ticks, a tick 2.5 / 125 s: 2.56 s, 112,896 frames.
    const long frames = 112896L * positions;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (long done = 0; done < frames;) {
        const long count = frames - done < 4096 ? frames - done : 4096;
        VC_WriteBytes(reinterpret_cast<SBYTE*>(out.data() + done * 2), static_cast<ULONG>(count * 4));
        done += count;
    }
    Player_Stop();
    Player_Free(module);
    MikMod_Exit();

    int peak = 0;
    double sum = 0;
    long clipped = 0;
    for (int16_t v : out) {
        const int a = v < 0 ? -v : v;
        peak = a > peak ? a : peak;
        clipped += a >= 32767;
        sum += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(sum / out.size()) / 32768.0;
    std::printf("peak %.2f dBFS, rms %.2f dBFS, clipped samples %ld\n", 20 * std::log10(peak / 32768.0 + 1e-12),
                20 * std::log10(rms + 1e-12), clipped);
    if (argc > 3 && !write_wav(argv[3], out))
        return 1;
    return 0;
}
