// Embedded resources and their staging through the swap file on their way to the decoders.

#include "resources.h"

#include "part_frame.h"
#include "platform/machine/pc.h"

#include <cstdio>

void fail_swap_file(const char* line)
{
    // The reason first, before anything else can change it.
    char message[192];
    std::snprintf(message, sizeof message, "%s\n%s", line, swap_file_failure());
    remove_swap_file();
    fail_program(message);
}

void stage_resource(const uint8_t* data, int32_t length)
{
    FILE* file = rewrite_swap_file(swap_file_name);
    if (!file)
        fail_swap_file("Error opening swapfile.");
    bool written = true;
    for (int32_t i = 0; i < length && written; ++i)
        written = std::fputc(data[i], file) != EOF;
    // The decoders need the whole file: a short write or a failed flush is a failure.
    const bool closed = std::fclose(file) == 0;
    if (!closed || !written)
        fail_swap_file("Error writing swapfile.");
}
