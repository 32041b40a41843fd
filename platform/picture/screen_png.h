// Indexed PNGs of the screen made whole in memory: the capture tool's frames, which are many
// and wanted fast, and the raw screenshots. The rows are filtered by none or sub and deflated
// in one call, by libdeflate. The image data is made apart from the rest of the file, so that
// screens with the same pixels under other palettes (a fade) share it.
#pragma once

#include "platform/machine/vga_view.h"

#include <cstdint>
#include <vector>

// The PNG filter that deflates the rows of `view` the smaller: 0, none, or 1, sub (each index
// less the one on its left, which turns the plasmas' ramps of indexes into runs). Sub suits
// the ramps, none the pictures, and neither is always the smaller: this deflates a band of
// four rows in every 128 both ways.
uint8_t choose_screen_filter(const vga_view& view);
// The IDAT chunk (length, type, the rows filtered by `filter` and deflated, CRC) for the pixels
// of `view`.
bool make_screen_image_chunk(const vga_view& view, uint8_t filter, std::vector<uint8_t>* chunk);
// The PNG file of `view`: its size, its palette (the DAC expanded to 8 bits) and `image_chunk`,
// made by make_screen_image_chunk from the same pixels, appended to `bytes`.
void append_screen_png(const vga_view& view, const std::vector<uint8_t>& image_chunk, std::vector<uint8_t>* bytes);
// All at once: the PNG file of `view`, filtered as chosen for it, appended to `bytes`.
bool encode_screen_png(const vga_view& view, std::vector<uint8_t>* bytes);
