// The floor the capture tool's video stream is measured against: the same number of frames of
// the same size and pixel format written to the same place, each frame's bytes made by one
// memcpy.
//   video_floor FRAMES WxH FILE [bgr0|yuv420p]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    int w = 0, h = 0;
    const char* format = argc == 5 ? argv[4] : "bgr0";
    const bool yuv420p = std::strcmp(format, "yuv420p") == 0;
    if ((argc != 4 && argc != 5) || std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 ||
        (!yuv420p && std::strcmp(format, "bgr0") != 0)) {
        std::fprintf(stderr, "usage: video_floor FRAMES WxH FILE [bgr0|yuv420p]\n");
        return 2;
    }
    const long frames = std::atol(argv[1]);
    // 4 bytes a pixel, or a luma byte a pixel and two chroma bytes for every four.
    const size_t size = yuv420p ? static_cast<size_t>(w) * h * 3 / 2 : static_cast<size_t>(w) * h * 4;
    std::vector<unsigned char> sources[2] = {std::vector<unsigned char>(size, 1), std::vector<unsigned char>(size, 2)};
    std::vector<unsigned char> frame(size);
    FILE* file = std::fopen(argv[3], "wb");
    if (!file)
        return 1;
    for (long n = 0; n < frames; ++n) {
        std::memcpy(frame.data(), sources[n & 1].data(), size);
        if (std::fwrite(frame.data(), 1, size, file) != size)
            return 1;
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
