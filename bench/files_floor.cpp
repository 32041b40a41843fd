// The floor the capture tool's PNG frames are measured against: the same number of files of the
// same total size written into a new folder, one after another, each file's bytes made by one
// memcpy and written in one go, with nothing encoded.
//   files_floor FILES BYTES DIR
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

int main(int argc, char** argv)
{
    const long files = argc == 4 ? std::atol(argv[1]) : 0;
    const long long bytes = argc == 4 ? std::atoll(argv[2]) : 0;
    if (files <= 0 || bytes < 0 || mkdir(argv[3], 0777) != 0) {
        std::fprintf(stderr, "usage: files_floor FILES BYTES DIR (a folder not there yet)\n");
        return 2;
    }
    const size_t size = static_cast<size_t>(bytes / files);
    const std::vector<unsigned char> source(size, 0x5A);
    std::vector<unsigned char> file_bytes(size);
    for (long n = 0; n < files; ++n) {
        const std::string path = std::string(argv[3]) + "/frame-" + std::to_string(n) + ".png";
        std::memcpy(file_bytes.data(), source.data(), size);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return 1;
        std::setvbuf(file, nullptr, _IONBF, 0);
        const bool written = std::fwrite(file_bytes.data(), 1, size, file) == size;
        if (std::fclose(file) != 0 || !written)
            return 1;
    }
    return 0;
}
