// The music as the show plays it, measured on the capture tool's WAV: the sections sit where
// the capture's log says the parts start, the climax stands above the groove and builds to
// its last bars, the breakdown lies well below it, the white flashes land on a crash and an
// impact, each phrase of the groove turns on a fill or a drop, few of the bars heard are
// bars already heard, and the show ends as the last chord's ring dies away.
#include "audio_check.h"
#include "mikmod_render.h"
#include "support/capture_run.h"
#include "xm_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace {

struct show_music {
    stereo_audio audio;
    std::vector<double> loudness;
    std::vector<int> part_positions;      // song position at each part's start, in running order
    std::vector<std::string> part_names;
    std::vector<int> flash_positions;     // song position of each white flash, on its first row
    std::vector<int> window_positions;    // song positions where a sync window opens or closes
};

// The parts whose sync window closes on a white flash.
const char* const flash_parts[] = {"mosaic_plasma", "plasma_bouncing_sprite", "plasma_orbit_trails",
                                   "banded_plasma_wipe"};

// One capture of the whole show, shared by the tests.
const show_music& captured_show()
{
    static const show_music music = [] {
        show_music m;
        const capture_run run = run_capture({"--wav", "music.wav"});
        m.audio = read_wav(run.dir + "/music.wav");
        m.loudness = short_term_loudness(m.audio);
        for (const log_event& part : run.all("part")) {
            m.part_positions.push_back(static_cast<int>(part.number("song_position")));
            m.part_names.push_back(part.text("name"));
        }
        // A flash part's flash comes as the window it opens closes.
        std::string part;
        bool opened = false;
        for (const log_event& e : run.events) {
            if (e.event == "part") {
                part = e.text("name");
                opened = false;
            } else if (e.event == "window_open") {
                m.window_positions.push_back(static_cast<int>(e.number("start_position")));
                opened = true;
            } else if (e.event == "window_close") {
                m.window_positions.push_back(static_cast<int>(e.number("song_position")));
                if (opened && std::find(std::begin(flash_parts), std::end(flash_parts), part) != std::end(flash_parts))
                    m.flash_positions.push_back(static_cast<int>(e.number("song_position")));
                opened = false;
            }
        }
        return m;
    }();
    return music;
}

int position_of(const show_music& m, const std::string& part)
{
    const auto at = std::find(m.part_names.begin(), m.part_names.end(), part);
    return at == m.part_names.end() ? -1 : m.part_positions[static_cast<size_t>(at - m.part_names.begin())];
}

double loudness_of(const show_music& m, int first_position, int end_position)
{
    return mean_short_term(m.loudness, m.audio.rate, first_position * frames_per_position,
                           end_position * frames_per_position);
}

double rms_db(const stereo_audio& audio, double from_seconds, double to_seconds)
{
    return rms_dbfs(audio, static_cast<long>(from_seconds * audio.rate), static_cast<long>(to_seconds * audio.rate));
}

}  // namespace

TEST(music_in_the_show, the_climax_stands_above_the_groove_and_the_breakdown_drops_below_it)
{
    const show_music& m = captured_show();
    ASSERT_EQ(m.audio.rate, 44100);
    const int groove_start = position_of(m, "mosaic_plasma");
    const int breakdown_start = position_of(m, "double_mosaic_plasma");
    const int climax_start = position_of(m, "picture_morph");
    const int climax_end = position_of(m, "credits_scroller");
    ASSERT_TRUE(groove_start > 0 && groove_start < breakdown_start && breakdown_start < climax_start &&
                climax_start < climax_end);

    // The groove runs from the mosaic plasma to the double mosaic, one section a part.
    const double groove = loudness_of(m, groove_start, breakdown_start);
    double loudest_section = -200;
    for (size_t i = 0; i + 1 < m.part_positions.size(); ++i) {
        const int from = m.part_positions[i];
        const int to = m.part_positions[i + 1];
        if (from < groove_start || to > breakdown_start || to <= from)
            continue;
        const double section = loudness_of(m, from, to);
        SCOPED_TRACE(m.part_names[i]);
        EXPECT_NEAR(section, groove, 2.0) << "positions " << from << ".." << to - 1;
        loudest_section = std::max(loudest_section, section);
    }
    const double breakdown = loudness_of(m, breakdown_start, climax_start);
    const double climax = loudness_of(m, climax_start, climax_end);
    EXPECT_GE(climax, loudest_section + 3.0) << "climax " << climax << " LUFS, groove at most " << loudest_section;
    EXPECT_LE(breakdown, groove - 6.0) << "breakdown " << breakdown << " LUFS, groove " << groove;
    // By integrated loudness too, the breakdown against the groove's first two sections.
    const double groove_integrated = integrated_loudness(m.audio, groove_start * frames_per_position,
                                                         (groove_start + 8) * frames_per_position);
    const double breakdown_integrated = integrated_loudness(m.audio, breakdown_start * frames_per_position,
                                                            (breakdown_start + 4) * frames_per_position);
    EXPECT_LE(breakdown_integrated, groove_integrated - 7.0)
        << "breakdown " << breakdown_integrated << " LUFS, groove " << groove_integrated << " LUFS integrated";
    // The climax builds, but none of it falls back towards the groove.
    for (int p = climax_start; p + 2 <= climax_end; p += 2)
        EXPECT_GE(loudness_of(m, p, p + 2), loudest_section + 2.0) << "positions " << p << ".." << p + 1;
}

TEST(music_in_the_show, the_climax_builds_to_its_last_two_bars)
{
    const show_music& m = captured_show();
    const int climax_start = position_of(m, "picture_morph");
    const int climax_end = position_of(m, "credits_scroller");
    ASSERT_GE(climax_end - climax_start, 6);
    std::vector<double> bars;
    for (int p = climax_start; p < climax_end; ++p)
        bars.push_back(integrated_loudness(m.audio, p * frames_per_position, (p + 1) * frames_per_position));
    const size_t n = bars.size();
    EXPECT_GE(bars[n - 1] - bars[0], 2.0) << "first bar " << bars[0] << " LUFS, last " << bars[n - 1];
    // The last two bars are its peak, and no two bars are quieter than the two before them.
    for (size_t i = 0; i + 2 < n; ++i)
        EXPECT_LT(bars[i], std::min(bars[n - 2], bars[n - 1])) << "position " << climax_start + static_cast<int>(i);
    for (size_t i = 2; i + 1 < n; i += 2)
        EXPECT_GE(bars[i] + bars[i + 1], bars[i - 2] + bars[i - 1] - 0.4)
            << "positions " << climax_start + static_cast<int>(i) << ".." << climax_start + static_cast<int>(i) + 1;
}

TEST(music_in_the_show, every_white_flash_lands_on_a_crash_and_an_impact)
{
    const show_music& m = captured_show();
    const read_module module = read_xm(read_file(MUSIC_MODULE_PATH));
    ASSERT_EQ(m.flash_positions.size(), std::size(flash_parts));
    for (const int position : m.flash_positions) {
        SCOPED_TRACE("position " + std::to_string(position));
        const read_pattern& bar = module.pattern_data.at(module.order.at(static_cast<size_t>(position)));
        // Below C-4 the cymbal (instrument 9) plays its crash and the kick (1) its impact.
        bool crash = false;
        bool impact = false;
        for (int channel = 0; channel < module.channels; ++channel) {
            const read_cell& c = bar.cells[static_cast<size_t>(channel)];
            const bool low = c.note > 0 && c.note < 49;
            crash = crash || (low && c.instrument == 9);
            impact = impact || (low && c.instrument == 1);
        }
        EXPECT_TRUE(crash) << "no crash on the flash's row";
        EXPECT_TRUE(impact) << "no impact on the flash's row";
        // Heard: the 300 ms from the flash on stand out from the bar before it.
        const long at = position * frames_per_position;
        const double after = rms_dbfs(m.audio, at, at + m.audio.rate * 3 / 10);
        const double before = rms_dbfs(m.audio, at - frames_per_position, at);
        EXPECT_GE(after, before + 3.0) << "bar before " << before << " dBFS, from the flash " << after;
    }
}

TEST(music_in_the_show, each_phrase_of_the_groove_turns_on_a_fill_or_a_drop)
{
    // Where a sync window opens or closes in the groove a phrase ends: the last beat of the
    // bar before holds a fill (four snare hits or more) or a drop (no kick and no snare).
    const show_music& m = captured_show();
    const read_module module = read_xm(read_file(MUSIC_MODULE_PATH));
    const int groove_start = position_of(m, "mosaic_plasma");
    const int breakdown_start = position_of(m, "double_mosaic_plasma");
    std::set<int> joints;
    for (const int q : m.window_positions)
        if (q > groove_start && q <= breakdown_start)
            joints.insert(q);
    ASSERT_GE(joints.size(), 6u);
    for (const int q : joints) {
        const read_pattern& bar = module.pattern_data.at(module.order.at(static_cast<size_t>(q - 1)));
        int snares = 0;
        int kicks = 0;
        for (int row = 48; row < 64; ++row)
            for (int channel = 0; channel < module.channels; ++channel) {
                // Instrument 1 is the kick, 2 the snare.
                const read_cell& c = bar.cells[static_cast<size_t>(row * module.channels + channel)];
                kicks += c.instrument == 1;
                snares += c.instrument == 2;
            }
        EXPECT_TRUE(snares >= 4 || (kicks == 0 && snares == 0))
            << "position " << q - 1 << ": " << snares << " snare hits, " << kicks << " kicks in its last beat";
    }
}

TEST(music_in_the_show, few_of_the_bars_heard_replay_a_bar_already_heard)
{
    const show_music& m = captured_show();
    const read_module module = read_xm(read_file(MUSIC_MODULE_PATH));
    // Every position the show reaches, the one it ends in included.
    const long heard = m.audio.frames() / frames_per_position + 1;
    ASSERT_LE(heard, static_cast<long>(module.order.size()));
    std::set<int> played;
    int replays = 0;
    for (long position = 0; position < heard; ++position)
        replays += !played.insert(module.order[static_cast<size_t>(position)]).second;
    EXPECT_LE(replays * 100, heard * 40) << replays << " of " << heard << " positions replay a pattern already heard";
}

TEST(music_in_the_show, the_show_ends_as_the_last_chords_ring_dies_away)
{
    const show_music& m = captured_show();
    ASSERT_EQ(m.audio.rate, 44100);
    // The last chord starts on the first row of the position in which the final blur begins.
    const int chord_position = position_of(m, "final_blur");
    ASSERT_GT(chord_position, 0);
    const double start = static_cast<double>(chord_position) * frames_per_position / m.audio.rate;
    const double end = static_cast<double>(m.audio.frames()) / m.audio.rate;
    ASSERT_GT(end - start, 2.0) << "the ring has no time to die away";

    // The chord stands out from the phrase it ends...
    const double before = rms_db(m.audio, start - 0.2, start);
    const double onset = rms_db(m.audio, start, start + 0.1);
    EXPECT_GT(onset, before + 3.0);
    // ...rings on with nothing new above it, falling steadily, and has died away when the
    // show stops: its last 100 ms are 30 dB below the onset and below -45 dBFS.
    double previous = onset;
    for (double t = start + 0.1; t + 0.1 <= end; t += 0.1) {
        const double level = rms_db(m.audio, t, t + 0.1);
        EXPECT_LT(level, previous + 3.0) << "at " << t - start << " s";
        previous = level;
    }
    const double last = rms_db(m.audio, end - 0.1, end);
    EXPECT_LE(last, onset - 30.0) << "onset " << onset << " dBFS, last 100 ms " << last << " dBFS";
    EXPECT_LE(last, -45.0) << "last 100 ms " << last << " dBFS";
    // Heard for more than a second: not cut off right after its onset.
    EXPECT_GT(rms_db(m.audio, start + 1.0, start + 1.1), -50.0);

    // The chord is A minor, the tonic, with the bass on A: read in the module at that position.
    const read_module module = read_xm(read_file(MUSIC_MODULE_PATH));
    ASSERT_GT(module.order.size(), static_cast<size_t>(chord_position + 1));
    const read_pattern& pattern = module.pattern_data.at(module.order[static_cast<size_t>(chord_position)]);
    int chord_tones = 0;
    for (int channel = 0; channel < module.channels; ++channel) {
        const read_cell& cell = pattern.cells[static_cast<size_t>(channel)];
        // Instruments 1..3 and 9 are the drums and the cymbal: not tuned.
        if (cell.note == 0 || cell.note >= 97 || cell.instrument <= 3 || cell.instrument == 9)
            continue;
        const int pitch_class = (cell.note - 1) % 12;
        EXPECT_TRUE(pitch_class == 9 || pitch_class == 0 || pitch_class == 4) << "channel " << channel;
        if (cell.instrument == 4) {
            EXPECT_EQ(pitch_class, 9) << "the bass";
        }
        ++chord_tones;
    }
    EXPECT_GE(chord_tones, 3);
    // Nothing else starts until the show has ended: no note after row 0 in the chord's bar,
    // and none but releases in the next one up to where the show stops.
    const read_pattern& tail = module.pattern_data.at(module.order[static_cast<size_t>(chord_position + 1)]);
    const int tail_rows = static_cast<int>((end - start) / 0.04) - 64 + 1;
    for (int row = 1; row < 64; ++row)
        for (int channel = 0; channel < module.channels; ++channel)
            EXPECT_EQ(pattern.cells[static_cast<size_t>(row * module.channels + channel)].note, 0)
                << "row " << row << " channel " << channel;
    for (int row = 0; row < tail_rows; ++row)
        for (int channel = 0; channel < module.channels; ++channel) {
            const int note = tail.cells[static_cast<size_t>(row * module.channels + channel)].note;
            EXPECT_TRUE(note == 0 || note == 97) << "next bar, row " << row << " channel " << channel;
        }
}
