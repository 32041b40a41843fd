// Small XM modules the music tests write for themselves.
#pragma once

#include <cstdint>
#include <vector>

// 8 channels, 64-row patterns, one 16-bit sine instrument playing a note every 4 rows on
// two channels; `positions` entries in the order list over `patterns` patterns. The last
// pattern sets the tempo to `last_tempo` on its first row (by default the same tempo, so that
// every module has the same size).
std::vector<uint8_t> make_test_module(int speed, int tempo, int positions = 8, int patterns = 2, int last_tempo = 0);
