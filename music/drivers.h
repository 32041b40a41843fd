// The output drivers of this platform, registered with libmikmod in place of the DOS cards:
// an SDL2 audio output, tried first, and a silent output whose detection always succeeds.
#pragma once

#include "platform/machine/sound.h"

void register_output_drivers();

// Mixes the next tick of music for the platform's sound output (see platform/machine/sound.h).
int mix_music_block(int16_t* frames, int max_frames, sound_stamp* stamp);
