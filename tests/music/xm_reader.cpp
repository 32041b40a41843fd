// Reads back an XM file for the tests: header fields, pattern cells and instruments.

#include "xm_reader.h"

#include <fstream>
#include <iterator>

namespace {

// Decodes an XM file held in memory into a read_module. One cursor goes from the header through
// the patterns to the instruments, and each stage leaves it where the next begins, so their order
// matters. A read past the end yields 0 and clears ok, which nothing sets again; the loops over
// patterns and instruments then stop, and the result is marked incomplete.
struct cursor {
    const std::vector<uint8_t>& bytes;
    size_t at;
    bool ok = true;

    // Little-endian, relative to at, which stays put: bytes 34 12 give 0x1234. Callers advance at
    // themselves.
    uint32_t get(size_t offset, int size)
    {
        if (at + offset + size > bytes.size()) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | bytes[at + offset + i];
        return v;
    }
};

void read_patterns(cursor& c, read_module& m)
{
    for (int p = 0; p < m.patterns && c.ok; ++p) {
        const uint32_t header = c.get(0, 4);
        read_pattern pattern;
        pattern.rows = static_cast<int>(c.get(5, 2));
        const uint32_t packed = c.get(7, 2);
        // Steps by the stored header length, so a header longer than the 9 bytes read here is
        // skipped whole.
        c.at += header;
        const size_t end = c.at + packed;
        while (c.at < end && c.ok) {
            read_cell cell{};
            uint8_t* fields[5] = {&cell.note, &cell.instrument, &cell.volume, &cell.effect, &cell.parameter};
            const uint8_t first = static_cast<uint8_t>(c.get(0, 1));
            // Bits 0 to 4 say which fields follow, in the order of fields; the others keep the 0
            // from cell{}. 83 31 01 is note 0x31, instrument 1, in three bytes.
            if (first & 0x80) {
                ++c.at;
                for (int i = 0; i < 5; ++i)
                    if (first & (1 << i)) {
                        *fields[i] = static_cast<uint8_t>(c.get(0, 1));
                        ++c.at;
                    }
            } else {
                // Without the high bit the first byte is already the note, so it is read again
                // from offset 0.
                for (int i = 0; i < 5; ++i)
                    *fields[i] = static_cast<uint8_t>(c.get(i, 1));
                c.at += 5;
            }
            pattern.cells.push_back(cell);
        }
        m.pattern_data.push_back(pattern);
    }
}

void read_instruments(cursor& c, read_module& m)
{
    for (int i = 0; i < m.instruments && c.ok; ++i) {
        const uint32_t size = c.get(0, 4);
        const uint32_t count = c.get(27, 2);
        c.at += size;
        std::vector<read_sample> samples(count);
        std::vector<uint32_t> lengths(count);
        // The headers of an instrument's samples come together, before the data of the first, so
        // the lengths are kept for the second loop.
        for (uint32_t s = 0; s < count && c.ok; ++s) {
            lengths[s] = c.get(0, 4);
            // Bytes to 16-bit frames: 200 becomes 100.
            samples[s].loop_start = c.get(4, 4) / 2;
            samples[s].loop_length = c.get(8, 4) / 2;
            samples[s].type = static_cast<uint8_t>(c.get(14, 1));
            // At most 22 characters, ended early by a zero byte or a failed read, which also
            // returns 0.
            for (size_t k = 18; k < 40 && c.get(k, 1); ++k)
                samples[s].name += static_cast<char>(c.get(k, 1));
            c.at += 40;
        }
        for (uint32_t s = 0; s < count && c.ok; ++s) {
            int16_t value = 0;
            for (uint32_t k = 0; k + 1 < lengths[s]; k += 2) {
                // Each word is a difference from the previous value, wrapping at 16 bits: 100, -2
                // decode to 100, 98.
                value = static_cast<int16_t>(value + static_cast<int16_t>(c.get(k, 2)));
                samples[s].data.push_back(value);
            }
            c.at += lengths[s];
            m.samples.push_back(samples[s]);
        }
    }
}

}  // namespace

read_module read_xm(const std::vector<uint8_t>& bytes)
{
    read_module m;
    cursor c{bytes, 0};
    for (size_t i = 0; i < 17 && i < bytes.size(); ++i)
        m.id += static_cast<char>(bytes[i]);
    m.version = static_cast<int>(c.get(58, 2));
    m.header_size = static_cast<int>(c.get(60, 4));
    m.song_length = static_cast<int>(c.get(64, 2));
    m.restart = static_cast<int>(c.get(66, 2));
    m.channels = static_cast<int>(c.get(68, 2));
    m.patterns = static_cast<int>(c.get(70, 2));
    m.instruments = static_cast<int>(c.get(72, 2));
    m.flags = static_cast<int>(c.get(74, 2));
    m.speed = static_cast<int>(c.get(76, 2));
    m.tempo = static_cast<int>(c.get(78, 2));
    for (int i = 0; i < m.song_length && i < 256; ++i)
        m.order.push_back(static_cast<uint8_t>(c.get(80 + i, 1)));
    // The header size counts from its own field at offset 60: 276 puts the first pattern at 336.
    c.at = 60 + static_cast<size_t>(m.header_size);
    read_patterns(c, m);
    read_instruments(c, m);
    // Bytes left over after the last instrument make it incomplete too.
    m.complete = c.ok && c.at == bytes.size();
    return m;
}

std::vector<uint8_t> read_file(const std::string& path)
{
    // A file that can't be opened gives an empty vector, which read_xm reports as incomplete.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
