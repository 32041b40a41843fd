// Small XM modules the music tests write for themselves.

#include "test_module.h"

#include "xm_writer.h"

#include <cmath>

std::vector<uint8_t> make_test_module(int speed, int tempo, int positions, int patterns, int last_tempo)
{
    xm_module module;
    module.name = "test module";
    module.speed = speed;
    module.tempo = tempo;
    // The order list cycles through the patterns: 5 positions over 2 patterns give 0, 1, 0, 1, 0.
    // `patterns` must not be 0 when there are positions.
    for (int i = 0; i < positions; ++i)
        module.order.push_back(static_cast<uint8_t>(i % patterns));
    for (int p = 0; p < patterns; ++p) {
        xm_pattern pattern = make_xm_pattern(module.channels);
        for (int row = 0; row < 64; row += 4) {
            // Cells lie row after row, and the notes alternate between channels 0 and 1: with 8
            // channels, row 4 is cell 4 * 8 + 1 = 33.
            xm_cell& cell = pattern.cells[static_cast<size_t>(row) * module.channels + (row / 4) % 2];
            cell.note = static_cast<uint8_t>(49 + (row / 4) % 12 + p);
            cell.instrument = 1;
            cell.volume = 0x50;
        }
        if (p == patterns - 1) {
            // The last channel of row 0, which carries no notes.
            xm_cell& cell = pattern.cells[module.channels - 1];
            cell.effect = 0x0F;  // Fxx from 20h up: the tempo
            cell.parameter = static_cast<uint8_t>(last_tempo > 0 ? last_tempo : tempo);
        }
        module.patterns.push_back(pattern);
    }
    xm_instrument instrument;
    instrument.name = "sine";
    xm_sample sample;
    // 16 semitones and 100/128 of another raise XM's 8363 Hz at note 49 to about 22050 Hz, the
    // rate the sine below is computed for, so note 49 sounds at about 440 Hz.
    sample.relative_note = 16;
    sample.finetune = 100;
    for (int i = 0; i < 22050 / 4; ++i)
        sample.data.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / 22050) *
                                                   std::exp(-i / 3000.0)));
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);
    return encode_xm(module);
}
