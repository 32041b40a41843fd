// The PCX picture loader: 256-colour PCX files (version 5, run-length encoded, 8 bits a
// pixel, one plane) decoded into a Picture, its palette turned into DAC units.
#pragma once

#include "types.h"

#include <cstdio>

// Decodes a 320x200 picture into pic (header, palette, and 64,000 bytes at pic.pixels);
// programs the palette at once when program_palette is not 0.
void load_pcx(const char* file_name, picture& pic, int program_palette);
// The same for the 640x480 title picture (307,200 pixels).
void load_pcx_hires(const char* file_name, picture& pic, int program_palette);

// The decoding itself, on an open file: reads nothing beyond the file and writes nothing
// beyond `pixel_count` pixels and the palette, whatever the file holds.
void decode_pcx(FILE* file, picture& pic, int pixel_count);
