// The show's music: libmikmod playing the embedded XM module in the background, and the song
// position and pattern row that the parts use as their clock.
#pragma once

#include <cstdint>

// Sets the library up, stages and loads the module, starts playback. Ends the program with
// "Driver error." when the driver layer or the module cannot be set up.
void start_music();
// Stops playback, frees the module, shuts the driver down. Does nothing when nothing runs.
void stop_music();
// The player routine: one tick of the player, run by the mixer once per tick of samples.
void music_tick();

// The clock as heard: the index into the order list and the row within the pattern.
int16_t song_position();
uint16_t pattern_row();

// The order list's length, and the position the song goes on from after its last one; 0
// before the music starts.
int16_t song_length();
int16_t song_restart_position();
