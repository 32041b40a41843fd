// Truecolour PNGs made whole in memory: the screenshots as the window shows the picture, and
// the capture tool's contact sheet.
#pragma once

#include <cstdint>
#include <vector>

// The PNG file of width x height 32-bit pixels 0x00RRGGBB, 8 bits a sample, appended to
// `bytes`; false when it cannot be made (no memory for the compressor).
bool encode_rgb_png(int width, int height, const uint32_t* pixels, std::vector<uint8_t>* bytes);
