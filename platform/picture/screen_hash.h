// A fingerprint of what the screen shows: one 64-bit FNV-1a hash of the mode's size, the pixel
// mask and the border, then video memory, then the DAC. Outputs that cannot write whole frames
// (the browser page, a build for another system) report these to compare with the capture tool's.
#pragma once

#include "platform/machine/vga_view.h"

#include <cstdint>

uint64_t hash_screen(const vga_view& view);
