// Palettes and the reduction of drawn images to palette indexes.
#pragma once

#include "raster.h"

#include "pcx_writer.h"

#include <vector>

// A palette entry from DAC units (0..63): the 8-bit value whose top six bits are the unit,
// so that the show's loader, which shifts right by 2, gets the unit back exactly.
void set_dac_entry(pcx_image& image, int index, int red, int green, int blue);
// A palette entry from components 0..1.
void set_entry(pcx_image& image, int index, colour value);
colour entry_colour(const pcx_image& image, int index);

// Chooses `count` colours for the image: median cut, then refined by k-means.
std::vector<colour> choose_colours(const rgb_image& image, int count);

// Maps every pixel to the nearest of the entries first..last of the image's palette with
// serpentine Floyd-Steinberg error diffusion.
void dither_to_palette(const rgb_image& source, pcx_image& image, int first, int last);
