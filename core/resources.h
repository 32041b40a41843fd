// Embedded resources and their staging through the swap file, the one scratch file through
// which every picture and the music pass on their way to the decoders.
#pragma once

#include "types.h"

#include <cstdint>

inline constexpr const char swap_file_name[] = "swapfile.$$$";

// Writes the bytes to the swap file, replacing what it held. A file that cannot be created
// or written completely ends the program.
void stage_resource(const uint8_t* data, int32_t length);

// Ends the program on a failure of the swap file (fail_program): `line`, then the reason on a
// line of its own. The file this run holds goes with it, for what it holds may be partial.
[[noreturn]] void fail_swap_file(const char* line);
