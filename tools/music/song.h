// The composition: the module's 21 patterns and its order list of 202 positions.
#pragma once

#include "xm_writer.h"

#include <vector>

constexpr int song_patterns = 21;
constexpr int song_length = 202;

std::vector<xm_pattern> make_patterns();
std::vector<uint8_t> make_order();
xm_module make_song();
