// libFuzzer target for the PCX loader: whatever the file holds, the decoder reads nothing
// outside it and writes nothing outside the image's pixels and the palette.
#include "core/pcx.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int pixel_count : {frame_pixels, hires_pixels}) {
        FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
        if (!file)
            return 0;
        picture pic{};
        // Exactly the pixels, so AddressSanitizer sees any write beyond them.
        pic.pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(pixel_count)));
        decode_pcx(file, pic, pixel_count);
        std::fclose(file);
        std::free(pic.pixels);
    }
    return 0;
}
