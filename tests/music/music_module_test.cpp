// The committed module: the generator reproduces it, and its header, patterns and samples
// keep to what the show relies on, read both by our own reader and by the show's libmikmod.
#include "audio_check.h"
#include "mikmod_render.h"
#include "xm_reader.h"

#include <gtest/gtest.h>
#include <mikmod.h>

#include <filesystem>
#include <set>

namespace {

// Checks the module file from three sides: a fresh run of the generator must give the same bytes,
// read_xm must yield the expected header, patterns and samples, and libmikmod must load matching
// header values. Each test reads the file anew through this path. ASSERT lines stop a test where
// later lines depend on the result, while EXPECT lines let it go on and report more than one
// mismatch.
const std::string module_path = MUSIC_MODULE_PATH;

// Order 1 finds the largest jump between neighbours, any other order the largest bend: 0, 10, 30
// has the bend 30 - 20 + 0 = 10. With order 1 or 2 the reads stay below the end index, and too
// short a range returns 0.
int largest_step(const std::vector<int16_t>& d, size_t from, size_t to, int order)
{
    int largest = 0;
    for (size_t i = from; i + order < to; ++i) {
        const int step = order == 1 ? d[i + 1] - d[i] : d[i + 2] - 2 * d[i + 1] + d[i];
        largest = std::max(largest, std::abs(step));
    }
    return largest;
}

}  // namespace

TEST(music_generator, regenerates_the_committed_module_byte_for_byte)
{
    const std::string dir = make_temp_dir();
    // An empty name would turn the output path into /music.xm, at the root of the file system.
    ASSERT_FALSE(dir.empty());
    int status = -1;
    run_command(std::string(GENERATE_MUSIC_PATH) + " " + dir + "/music.xm", &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> committed = read_file(module_path);
    ASSERT_FALSE(committed.empty());
    // EXPECT lets the test run on, so the directory is removed even when the bytes differ.
    EXPECT_TRUE(read_file(dir + "/music.xm") == committed) << "data/music.xm is stale: run `make music`";
    std::filesystem::remove_all(dir);
}

TEST(music_module_file, header_holds_the_values_the_show_relies_on)
{
    const read_module m = read_xm(read_file(module_path));
    ASSERT_TRUE(m.complete) << "the file's structures do not add up to its size";
    EXPECT_EQ(m.id, "Extended Module: ");
    EXPECT_EQ(m.version, 0x0104);
    EXPECT_EQ(m.header_size, 276);
    EXPECT_EQ(m.song_length, 202);
    EXPECT_EQ(m.restart, 0);
    EXPECT_EQ(m.channels, 8);
    EXPECT_GE(m.patterns, 1);
    EXPECT_LE(m.patterns, 256);
    EXPECT_EQ(m.instruments, 10);
    EXPECT_EQ(m.flags, 1);
    EXPECT_EQ(m.speed, 2);
    EXPECT_EQ(m.tempo, 125);
    // Every pattern is played somewhere and the order names no missing one.
    const std::set<int> used(m.order.begin(), m.order.end());
    // Together the two checks prove that exactly 0 to patterns - 1 are used: with 3 patterns, an
    // order using 0, 1 and 3 passes the count but fails the maximum.
    EXPECT_EQ(static_cast<int>(used.size()), m.patterns);
    EXPECT_EQ(*used.rbegin(), m.patterns - 1);
}

TEST(music_module_file, no_run_of_four_positions_repeats_in_the_shows_part)
{
    // Patterns repeat, but every run of four in positions 0..59 is new: a section that comes
    // back changes at least one of its patterns.
    const read_module m = read_xm(read_file(module_path));
    ASSERT_GE(m.order.size(), 60u);
    std::set<std::vector<uint8_t>> runs;
    for (size_t p = 0; p + 4 <= 60; ++p) {
        const std::vector<uint8_t> run(m.order.begin() + p, m.order.begin() + p + 4);
        // insert reports false for a run already in the set, so the message names the later
        // occurrence. The last run starts at position 56.
        EXPECT_TRUE(runs.insert(run).second) << "positions " << p << ".." << p + 3;
    }
}

TEST(music_module_file, patterns_hold_notes_and_volumes_but_no_effect)
{
    const read_module m = read_xm(read_file(module_path));
    ASSERT_EQ(static_cast<int>(m.pattern_data.size()), m.patterns);
    for (size_t p = 0; p < m.pattern_data.size(); ++p) {
        const read_pattern& pattern = m.pattern_data[p];
        EXPECT_EQ(pattern.rows, 64) << "pattern " << p;
        ASSERT_EQ(pattern.cells.size(), 64u * 8) << "pattern " << p;
        for (size_t i = 0; i < pattern.cells.size(); ++i) {
            const read_cell& c = pattern.cells[i];
            SCOPED_TRACE("pattern " + std::to_string(p) + " row " + std::to_string(i / 8) + " channel " +
                         std::to_string(i % 8));
            EXPECT_EQ(c.effect, 0);
            EXPECT_EQ(c.parameter, 0);
            // 0 is an empty volume column and 0x10 to 0x50 set volumes 0 to 64; values above that
            // are effects.
            EXPECT_TRUE(c.volume == 0 || (c.volume >= 0x10 && c.volume <= 0x50)) << int(c.volume);
            // 1 to 96 are notes, 97 is a key release and 0 means no note.
            EXPECT_LE(c.note, 97);
            EXPECT_LE(c.instrument, 10);
        }
    }
}

TEST(music_module_file, every_kick_falls_on_a_sixteenth)
{
    // Four rows make a sixteenth; a kick between them drags the groove.
    const read_module m = read_xm(read_file(module_path));
    int off_grid = 0;
    std::string first;
    for (size_t p = 0; p < m.pattern_data.size(); ++p)
        for (size_t i = 0; i < m.pattern_data[p].cells.size(); ++i) {
            const read_cell& c = m.pattern_data[p].cells[i];
            const size_t row = i / static_cast<size_t>(m.channels);
            // The increment stands last, so it counts only kicks off the grid, and the text keeps
            // just the earliest: a kick on row 6 counts, one on row 8 does not.
            if (c.instrument == 1 && c.note > 0 && c.note < 97 && row % 4 != 0 && off_grid++ == 0)
                first = "pattern " + std::to_string(p) + " row " + std::to_string(row);
        }
    EXPECT_EQ(off_grid, 0) << "the first in " << first;
}

TEST(music_module_file, samples_are_16_bit_and_loop_without_a_click)
{
    const read_module m = read_xm(read_file(module_path));
    ASSERT_TRUE(m.complete);
    ASSERT_GE(m.samples.size(), 10u);
    for (const read_sample& s : m.samples) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.data.empty());
        EXPECT_TRUE(s.type & 0x10) << "8-bit sample";
        if (s.loop_length == 0) {
            // A one-shot ends in silence, or the voice would stop with a step.
            EXPECT_LT(std::abs(s.data.back()), 100);
            continue;
        }
        EXPECT_EQ(s.type & 3, 1) << "forward loop";
        const size_t start = s.loop_start;
        const size_t end = start + s.loop_length;
        // Loop start and length count 16-bit samples here, not bytes. This check and the next keep
        // the reads at end - 2 and start + 1 inside the loop.
        ASSERT_LE(end, s.data.size());
        ASSERT_GE(s.loop_length, 4u);
        // Across the join, the step and the bend of the wave are no larger than anywhere
        // inside the loop.
        const std::vector<int16_t> join = {s.data[end - 2], s.data[end - 1], s.data[start], s.data[start + 1]};
        // In join the seam lies between indices 1 and 2: this call measures that single step, and
        // the next one the two bends that span it.
        EXPECT_LE(largest_step(join, 1, 3, 1), largest_step(s.data, start, end, 1));
        EXPECT_LE(largest_step(join, 0, 4, 2), largest_step(s.data, start, end, 2));
    }
}

TEST(music_module_mikmod, the_shows_loader_reads_the_header_values)
{
    // MikMod_Init reads these library globals, so they are set before it.
    md_mixfreq = 44100;
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_INTERP;
    md_device = 0;
    register_mikmod_once();
    ASSERT_EQ(MikMod_Init(""), 0);
    MODULE* module = Player_Load(module_path.c_str(), 64, 0);
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_EQ(module->numchn, 8);
    EXPECT_EQ(module->numpos, 202);
    EXPECT_EQ(module->reppos, 0);
    // The pattern count is not fixed, so the two readers are checked against each other.
    EXPECT_EQ(module->numpat, read_xm(read_file(module_path)).patterns);
    EXPECT_EQ(module->numins, 10);
    EXPECT_EQ(module->initspeed, 2);
    EXPECT_EQ(module->inittempo, 125);
    EXPECT_TRUE(module->flags & UF_LINEAR);
    for (int p = 0; p < module->numpat; ++p)
        EXPECT_EQ(module->pattrows[p], 64) << "pattern " << p;
    // The module must be freed before the library shuts down.
    Player_Free(module);
    MikMod_Exit();
}
