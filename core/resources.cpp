#include "resources.h"

#include "part_frame.h"
#include "platform/machine/pc.h"

#include <cstdio>

void stage_resource(const uint8_t* data, int32_t length)
{
    FILE* file = rewrite_swap_file(swap_file_name);
    if (!file)
        fail_program("Error opening swapfile.");
    bool written = true;
    for (int32_t i = 0; i < length && written; ++i)
        written = std::fputc(data[i], file) != EOF;
    // The decoders need the whole file: a short write or a failed flush is a failure.
    if (std::fclose(file) != 0 || !written)
        fail_program("Error writing swapfile.");
}
