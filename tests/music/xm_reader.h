// Reads back an XM file for the tests: the header fields, every pattern cell and every
// sample, with nothing taken from the writer's own records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct read_cell {
    uint8_t note, instrument, volume, effect, parameter;
};

struct read_pattern {
    int rows = 0;
    std::vector<read_cell> cells;   // rows * channels
};

struct read_sample {
    std::string name;
    std::vector<int16_t> data;      // sample values, deltas undone
    uint32_t loop_start = 0;        // frames
    uint32_t loop_length = 0;       // frames
    uint8_t type = 0;
};

struct read_module {
    std::string id;                 // the first 17 bytes
    int version = 0, header_size = 0, song_length = 0, restart = 0, channels = 0;
    int patterns = 0, instruments = 0, flags = 0, speed = 0, tempo = 0;
    std::vector<uint8_t> order;     // song_length entries
    std::vector<read_pattern> pattern_data;
    std::vector<read_sample> samples;
    bool complete = false;          // every structure lay inside the file
};

read_module read_xm(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& path);
