// Writes FastTracker 2 modules (XM version 1.04) with 16-bit samples.

#include "xm_writer.h"

#include <cstdio>
#include <cstring>

namespace {

void put8(std::vector<uint8_t>& out, int value) { out.push_back(static_cast<uint8_t>(value & 0xFF)); }

// Low byte first; put8 masks each half, so a negative value comes out as two's complement.
void put16(std::vector<uint8_t>& out, int value)
{
    put8(out, value);
    put8(out, value >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, static_cast<int>(value & 0xFFFF));
    put16(out, static_cast<int>(value >> 16));
}

// Fills a field of fixed size: longer text is cut, shorter text padded with zeros, and text that
// fills the field gets no terminator.
void put_text(std::vector<uint8_t>& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        put8(out, i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void put_envelope_points(std::vector<uint8_t>& out, const xm_envelope& envelope)
{
    for (int i = 0; i < 12; ++i) {
        put16(out, envelope.tick[i]);
        put16(out, envelope.value[i]);
    }
}

// Packs the cells into a buffer of their own first, because the header in front of them states
// their packed size. An empty cell still takes one byte, 80h, as a reader finds row and channel by
// counting cells.
void put_pattern(std::vector<uint8_t>& out, const xm_pattern& pattern)
{
    std::vector<uint8_t> packed;
    for (const xm_cell& cell : pattern.cells) {
        const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter};
        uint8_t mask = 0;
        for (int i = 0; i < 5; ++i)
            if (fields[i])
                mask = static_cast<uint8_t>(mask | (1 << i));
        // A full cell goes without its mask, five bytes instead of six. A reader tells the two
        // forms apart by the top bit of the first byte, so notes must stay below 80h.
        if (mask == 0x1F) {
            packed.insert(packed.end(), fields, fields + 5);
            continue;
        }
        // Bit i announces field i: note 49 with instrument 1 and nothing else gives 83h 31h 01h.
        packed.push_back(static_cast<uint8_t>(0x80 | mask));
        for (int i = 0; i < 5; ++i)
            if (fields[i])
                packed.push_back(fields[i]);
    }
    // The header length counts its own four bytes: 4 + 1 + 2 + 2.
    put32(out, 9);
    put8(out, 0);
    put16(out, pattern.rows);
    put16(out, static_cast<int>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

void put_sample_header(std::vector<uint8_t>& out, const xm_sample& sample)
{
    // A loop needs both a type and a length; if either is zero, all three loop fields are written
    // as zero.
    const bool looped = sample.loop_type != 0 && sample.loop_length != 0;
    // Lengths and loop points are in bytes here but in 16-bit frames in the struct, hence the
    // doubling.
    put32(out, static_cast<uint32_t>(sample.data.size() * 2));
    put32(out, looped ? sample.loop_start * 2 : 0);
    put32(out, looped ? sample.loop_length * 2 : 0);
    put8(out, sample.volume);
    put8(out, sample.finetune);
    // Bit 4 marks the data as 16-bit; the low bits hold the loop type.
    put8(out, (looped ? sample.loop_type : 0) | 0x10);
    put8(out, sample.panning);
    put8(out, sample.relative_note);
    put8(out, 0);
    put_text(out, sample.name, 22);
}

// Stores each value as its difference from the one before, starting from 0 for each sample.
// Differences wrap at 16 bits: from -30000 to 30000 is 60000, stored as EA60h, and a reader's
// 16-bit sum wraps back to 30000.
void put_sample_data(std::vector<uint8_t>& out, const xm_sample& sample)
{
    int16_t previous = 0;
    for (int16_t value : sample.data) {
        put16(out, static_cast<uint16_t>(value - previous));
        previous = value;
    }
}

void put_instrument(std::vector<uint8_t>& out, const xm_instrument& instrument)
{
    const bool has_samples = !instrument.samples.empty();
    // Both sizes count this field itself. The short form is 4 + 22 + 1 + 2 = 29 bytes; with
    // samples, 234 more follow, up to the end of the 22 zero bytes after the fadeout.
    put32(out, has_samples ? 263 : 29);
    put_text(out, instrument.name, 22);
    put8(out, 0);
    put16(out, static_cast<int>(instrument.samples.size()));
    if (!has_samples)
        return;
    put32(out, 40);
    out.insert(out.end(), instrument.sample_for_note, instrument.sample_for_note + 96);
    put_envelope_points(out, instrument.volume_envelope);
    put_envelope_points(out, instrument.panning_envelope);
    put8(out, instrument.volume_envelope.points);
    put8(out, instrument.panning_envelope.points);
    put8(out, instrument.volume_envelope.sustain);
    put8(out, instrument.volume_envelope.loop_start);
    put8(out, instrument.volume_envelope.loop_end);
    put8(out, instrument.panning_envelope.sustain);
    put8(out, instrument.panning_envelope.loop_start);
    put8(out, instrument.panning_envelope.loop_end);
    put8(out, instrument.volume_envelope.type);
    put8(out, instrument.panning_envelope.type);
    put8(out, instrument.vibrato_type);
    put8(out, instrument.vibrato_sweep);
    put8(out, instrument.vibrato_depth);
    put8(out, instrument.vibrato_rate);
    put16(out, instrument.fadeout);
    put_text(out, "", 22);
    // All headers of the instrument come before the data of its first sample, so the two loops
    // can't be merged.
    for (const xm_sample& sample : instrument.samples)
        put_sample_header(out, sample);
    for (const xm_sample& sample : instrument.samples)
        put_sample_data(out, sample);
}

}  // namespace

xm_pattern make_xm_pattern(int channels, int rows)
{
    xm_pattern pattern;
    pattern.rows = rows;
    // New cells are all zero, which means no note and no effect; row r, channel c is at r *
    // channels + c.
    pattern.cells.resize(static_cast<size_t>(channels) * rows);
    return pattern;
}

std::vector<uint8_t> encode_xm(const xm_module& module)
{
    std::vector<uint8_t> out;
    put_text(out, "Extended Module: ", 17);
    put_text(out, module.name, 20);
    put8(out, 0x1A);
    put_text(out, module.tracker, 20);
    put16(out, 0x0104);
    // Counted from this field on: 4 bytes, eight 16-bit fields and the 256-byte order table.
    put32(out, 276);
    put16(out, static_cast<int>(module.order.size()));
    put16(out, module.restart_position);
    put16(out, module.channels);
    put16(out, static_cast<int>(module.patterns.size()));
    put16(out, static_cast<int>(module.instruments.size()));
    put16(out, module.flags);
    put16(out, module.speed);
    put16(out, module.tempo);
    // The table has a fixed size whatever the song's length, so the order may hold at most 256
    // entries.
    for (size_t i = 0; i < 256; ++i)
        put8(out, i < module.order.size() ? module.order[i] : 0);
    for (const xm_pattern& pattern : module.patterns)
        put_pattern(out, pattern);
    for (const xm_instrument& instrument : module.instruments)
        put_instrument(out, instrument);
    return out;
}

bool write_xm_file(const char* path, const xm_module& module)
{
    const std::vector<uint8_t> bytes = encode_xm(module);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes what is still buffered, so a failure here also means an incomplete file.
    return std::fclose(file) == 0 && written;
}
