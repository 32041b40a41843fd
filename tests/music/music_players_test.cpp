// How the module plays: the show's libmikmod mixer and the two other Debian players load it
// with the same header, and what they play is loud enough, never clips and never falls silent.
#include "audio_check.h"
#include "mikmod_render.h"
#include "xm_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string module_path = MUSIC_MODULE_PATH;
constexpr long frames_of_60_positions = 60 * frames_per_position;   // 153.6 s at 44,100 Hz

bool has_line(const std::string& text, const std::string& line)
{
    return text.find(line + "\n") != std::string::npos;
}

stereo_audio from_frames(std::vector<int16_t> samples)
{
    stereo_audio audio;
    audio.rate = 44100;
    audio.samples = std::move(samples);
    return audio;
}

// A copy of the module in a fresh directory, so the players write nothing into the tree.
struct scratch {
    std::string dir = make_temp_dir();
    std::string module = dir + "/music.xm";
    scratch() { std::filesystem::copy_file(module_path, module); }
    ~scratch() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(music_players, openmpt_reads_the_header)
{
    int status = -1;
    const std::string info = run_command(OPENMPT123 " --info " + module_path + " 2>&1", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_TRUE(has_line(info, "Type.......: xm (FastTracker 2 v1.04)")) << info;
    EXPECT_TRUE(has_line(info, "Channels...: 8")) << info;
    EXPECT_TRUE(has_line(info, "Orders.....: 202")) << info;
    const std::string patterns = std::to_string(read_xm(read_file(module_path)).patterns);
    EXPECT_TRUE(has_line(info, "Patterns...: " + patterns)) << info;
    EXPECT_TRUE(has_line(info, "Instruments: 10")) << info;
    // 202 positions of 64 rows at 40 ms: the speed and tempo hold and nothing jumps.
    EXPECT_TRUE(has_line(info, "Duration...: 08:37.120")) << info;
}

TEST(music_players, xmp_reads_the_header)
{
    int status = -1;
    const std::string info = run_command(XMP " --load-only -vv " + module_path + " 2>&1", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_TRUE(has_line(info, "Module length: 202 patterns")) << info;
    EXPECT_NE(info.find("Channels     : 8 "), std::string::npos) << info;
    EXPECT_TRUE(has_line(info, "Instruments  : 10")) << info;
    EXPECT_TRUE(has_line(info, "Duration     : 8min37s")) << info;
}

TEST(music_players, openmpt_plays_the_shows_part_at_a_steady_level)
{
    scratch s;
    int status = -1;
    const std::string log = run_command("cd " + s.dir + " && " OPENMPT123 " --quiet --render --end-time 153.6"
                                        " --samplerate 44100 --no-float --output-type wav --force music.xm 2>&1",
                                        &status);
    ASSERT_EQ(status, 0) << log;
    const stereo_audio audio = read_wav(s.module + ".wav");
    ASSERT_EQ(audio.rate, 44100);
    EXPECT_NEAR(audio.frames(), frames_of_60_positions, 441);
    EXPECT_LT(peak_dbfs(audio), -0.5);
    const double rms = rms_dbfs(audio);
    EXPECT_GT(rms, -24.0);
    EXPECT_LT(rms, -12.0);
    // Every position after the first carries the music, from the breakdown, well below the
    // groove, and the last chord's dying ring to the climax.
    for (long p = 1; p < 60 && (p + 1) * frames_per_position <= audio.frames(); ++p) {
        const double level = rms_dbfs(audio, p * frames_per_position, (p + 1) * frames_per_position);
        EXPECT_GT(level, -45.0) << "position " << p;
        EXPECT_LT(level, -11.0) << "position " << p;
    }
    EXPECT_LE(longest_silence(audio, frames_per_position), 1.0);
    // Panned instruments make the two sides differ clearly.
    EXPECT_GT(side_to_mid_db(audio), -18.0);
}

TEST(music_players, xmp_plays_the_whole_song_without_clipping)
{
    scratch s;
    int status = -1;
    const std::string log = run_command(XMP " --quiet -o " + s.dir + "/music.wav " + s.module + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    const stereo_audio audio = read_wav(s.dir + "/music.wav");
    ASSERT_EQ(audio.rate, 44100);
    EXPECT_NEAR(audio.frames(), 202 * frames_per_position, 44100);
    EXPECT_LT(peak_dbfs(audio), -0.5);
}

TEST(music_players, the_shows_mixer_plays_the_whole_song_without_clipping)
{
    const stereo_audio audio = from_frames(render_with_mikmod(module_path.c_str(), 202));
    ASSERT_EQ(audio.frames(), 202 * frames_per_position);
    EXPECT_LT(peak_dbfs(audio), -0.5);
    EXPECT_GT(rms_dbfs(audio, 0, frames_of_60_positions), -24.0);
    EXPECT_LE(longest_silence(audio, frames_per_position), 1.0);
}
