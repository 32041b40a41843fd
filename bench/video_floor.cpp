// The floor the capture tool's video stream is measured against: the same number of frames of
// the same size written to the same place, each frame's bytes made by one memcpy.
//   video_floor FRAMES WxH FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    int w = 0, h = 0;
    if (argc != 4 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: video_floor FRAMES WxH FILE\n");
        return 2;
    }
    const long frames = std::atol(argv[1]);
    const size_t size = static_cast<size_t>(w) * h * 4;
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
