// Writes FastTracker 2 modules (XM version 1.04) with 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xm_envelope {
    int points = 0;                // 0 = no envelope
    uint16_t tick[12] = {};
    uint16_t value[12] = {};       // 0..64
    uint8_t sustain = 0;
    uint8_t loop_start = 0;
    uint8_t loop_end = 0;
    uint8_t type = 0;              // bit 0 on, bit 1 sustain, bit 2 loop
};

struct xm_sample {
    std::string name;
    std::vector<int16_t> data;     // sample values (not deltas)
    uint32_t loop_start = 0;       // in sample frames
    uint32_t loop_length = 0;      // in sample frames; 0 = no loop
    uint8_t loop_type = 0;         // 0 none, 1 forward, 2 ping-pong
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relative_note = 0;
};

struct xm_instrument {
    std::string name;
    std::vector<xm_sample> samples;
    uint8_t sample_for_note[96] = {};
    xm_envelope volume_envelope;
    xm_envelope panning_envelope;
    uint8_t vibrato_type = 0;
    uint8_t vibrato_sweep = 0;
    uint8_t vibrato_depth = 0;
    uint8_t vibrato_rate = 0;
    uint16_t fadeout = 0;
};

struct xm_cell {
    uint8_t note = 0;              // 1..96, 97 key-off, 0 none
    uint8_t instrument = 0;        // 1-based, 0 none
    uint8_t volume = 0;            // volume column byte, 0 none (10h..50h sets volume 0..64)
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct xm_pattern {
    int rows = 64;
    std::vector<xm_cell> cells;    // rows * channels, row by row
};

struct xm_module {
    std::string name;
    std::string tracker = "QUOBIND xm writer";
    int channels = 8;
    int restart_position = 0;
    uint16_t flags = 1;            // bit 0: linear frequency table
    int speed = 6;
    int tempo = 125;
    std::vector<uint8_t> order;
    std::vector<xm_pattern> patterns;
    std::vector<xm_instrument> instruments;
};

// An empty pattern of the given size for a module with the given number of channels.
xm_pattern make_xm_pattern(int channels, int rows = 64);

std::vector<uint8_t> encode_xm(const xm_module& module);

// Writes the encoded module; returns false when the file cannot be written completely.
bool write_xm_file(const char* path, const xm_module& module);
