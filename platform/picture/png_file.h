// PNG files of the emulated screen, made by the project's own encoders (screen_png.h,
// rgb_png.h).
#pragma once

#include "platform/machine/vga_view.h"

#include <cstdint>
#include <vector>

// An 8-bit indexed PNG of the video memory, its palette the DAC expanded to 8 bits. On a
// failure `failure`, when given, gets the system's error number (errno) for it, or 0 when the
// system gave none, and errno keeps it; what was written stays.
bool write_screen_png(const char* path, const vga_view& view, int* failure = nullptr);
// A truecolour PNG from 32-bit pixels 0x00RRGGBB.
bool write_rgb_png(const char* path, int width, int height, const uint32_t* pixels, int* failure = nullptr);
// A file made in memory, written in one write; on a failure errno says why, and what was
// written stays.
bool write_whole_file(const char* path, const std::vector<uint8_t>& bytes);
