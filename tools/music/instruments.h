// The module's ten instruments: their samples, envelopes, fade-outs and panning.
#pragma once

#include "xm_writer.h"

#include <vector>

// Instrument numbers as written in the pattern cells.
enum instrument_number {
    kick_drum = 1,
    snare_drum,
    hi_hats,
    bass_synth,
    lead_synth,
    string_pad,
    chip_arp,
    chord_stab,
    cymbal_fx,
    glass_bell,
};

// Notes that pick a sample inside the instruments holding more than one (XM note numbers,
// 1 = C-0). Kick: the impact below drum_note, the kick from there up. Hats: closed below
// open_hat_note, open from there up. Arpeggio: the brighter sample below high_arp_note, the
// one with fewer harmonics from there up. Cymbal: crash below sweep_first_note, the noise
// sweep from there up. Lead: the sample with fewer harmonics from high_lead_note up. Pad and
// stab: minor chords below major_first_note, major ones from there up; chord_note() places a
// chord in that split.
constexpr int drum_note = 49;          // C-4: drums play at the rate they were made for
constexpr int impact_note = 37;        // C-3
constexpr int open_hat_note = 61;      // C-5
constexpr int crash_note = 37;         // C-3
constexpr int sweep_first_note = 49;   // C-4
constexpr int major_first_note = 49;   // C-4
constexpr int chord_shift = 24;        // minor chords written two octaves down, major two up
constexpr int high_arp_note = 61;      // C-5
constexpr int high_lead_note = 73;     // C-6

int chord_note(int root, bool minor);

std::vector<xm_instrument> make_instruments();
