// Plays a module through libmikmod's software mixer exactly as the show sets it up: 44,100 Hz,
// 16-bit stereo, interpolated mixing, the library's default volumes and panning separation, one
// voice a channel, the player's loop flag on.
#pragma once

#include <cstdint>
#include <vector>

// Frames of one position of the show's module: 64 rows of 2 ticks, a tick 2.5 / 125 s.
constexpr long frames_per_position = 112896;

// Registers the XM loader and the no-sound driver with libmikmod, once per process (a second
// registration of the same loader would link it to itself).
void register_mikmod_once();

// Interleaved stereo frames of the first `positions` positions; empty when the module cannot
// be loaded. With `channels` (such as "035") only those channels sound.
std::vector<int16_t> render_with_mikmod(const char* path, int positions, const char* channels = nullptr);
