// The synthesised sounds of the show's ten instruments, before they become XM samples.
#pragma once

#include "synth.h"

struct sound {
    signal data;
    int loop_start = 0;     // frames
    int loop_length = 0;    // frames; 0 = one-shot
    double rate = 22050;    // frames a second the sound was made for
    double frequency = 0;   // pitch of its tone at that rate; 0 = untuned (drums, noises)
};

// Drums and noises (drum_sounds.cpp).
sound make_kick();
sound make_impact();
sound make_snare();
sound make_closed_hat();
sound make_open_hat();
sound make_crash();
sound make_sweep();

// Pitched sounds (tonal_sounds.cpp).
sound make_bass();
sound make_lead(bool high);
sound make_pad_chord(bool minor);
sound make_stab_chord(bool minor);
sound make_arp(bool high);
sound make_bell();
