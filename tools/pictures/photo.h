// Reads the source photographs (PNG, through libpng).
#pragma once

#include "raster.h"

#include <string>

// The directory of the source photographs, set by the build.
std::string source_path(const char* name);

// Reads an 8-bit greyscale or colour PNG; values become 0..1. Ends the program on failure.
rgb_image read_png_rgb(const std::string& path);
grey_image read_png_grey(const std::string& path);
