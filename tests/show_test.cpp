// The whole show as its viewers get it, from the capture tool's log: every part once and in
// order, each as long as it should be, the music started once, the farewell and status 0 at
// the end, and Escape and the credits' key doing what they do.
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> running_order = {
    "title_picture",        "logo_slide",         "picture_fade_in",     "picture_smear",
    "mosaic_plasma",        "spark_fire",         "plasma_bouncing_sprite", "random_dissolve",
    "plasma_orbit_trails",  "flashing_picture",   "banded_plasma_wipe",  "roll_down_reveal",
    "double_mosaic_plasma", "picture_morph",      "blob_trail_zoom",     "credits_scroller",
    "final_blur"};

// Retraces from a fixed part's entry to the next part's entry (a fixed part's set-up takes
// no time on the retrace clock).
const std::vector<std::pair<std::string, int64_t>> fixed_lengths = {
    {"title_picture", 126 + 256 + 126},   {"logo_slide", 126 + 136 + 126},
    {"picture_fade_in", 126 + 128 + 126}, {"random_dissolve", 96 + 128 + 96},
    {"roll_down_reveal", 51 + 128 + 126}, {"picture_morph", 126 + 128 + 3 * 256 + 32 + 126},
    {"credits_scroller", 50 * 18},        {"final_blur", 126 + 96}};

const std::vector<std::string> synchronised = {
    "picture_smear",      "mosaic_plasma",      "spark_fire",           "plasma_bouncing_sprite",
    "plasma_orbit_trails", "flashing_picture",  "banded_plasma_wipe",   "double_mosaic_plasma",
    "blob_trail_zoom"};

// The parts that end with fade_white_to_black after their window closes.
const std::vector<std::string> fading = {"mosaic_plasma", "plasma_bouncing_sprite", "plasma_orbit_trails",
                                         "banded_plasma_wipe"};

constexpr double retrace_hz = 25175000.0 / (800 * 449);

std::vector<log_event> parts_of(const capture_run& run) { return run.all("part"); }

int64_t entry_frame(const capture_run& run, const std::string& name) { return run.first("part", name).frame; }

// The frame at which the part after `name` begins, or the exit.
int64_t next_frame(const capture_run& run, const std::string& name)
{
    const std::vector<log_event> parts = parts_of(run);
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].text("name") == name)
            return i + 1 < parts.size() ? parts[i + 1].frame : run.first("exit").frame;
    return -1;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    for (const std::string& item : list)
        if (item == name)
            return true;
    return false;
}

}  // namespace

TEST(show, both_programs_run_every_part_once_in_order_and_end_well)
{
    for (const bool vga : {false, true}) {
        SCOPED_TRACE(vga ? "demo-vga" : "demo");
        const capture_run run = run_capture(vga ? std::vector<std::string>{"--no-title"} : std::vector<std::string>{});
        std::vector<std::string> expected = running_order;
        if (vga)
            expected.erase(expected.begin());
        std::vector<std::string> names;
        for (const log_event& e : parts_of(run))
            names.push_back(e.text("name"));
        EXPECT_EQ(names, expected);

        // The music starts once, after the title and before the logo slide.
        ASSERT_EQ(run.all("music_start").size(), 1u);
        const int64_t music = run.first("music_start").frame;
        EXPECT_EQ(music, entry_frame(run, "logo_slide"));
        if (!vga) {
            EXPECT_EQ(music, next_frame(run, "title_picture"));
        }

        // demo-vga never sets the 640x480 mode.
        bool hires = false;
        for (const log_event& e : run.all("mode"))
            hires = hires || e.number("mode") == 2;
        EXPECT_EQ(hires, !vga);

        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.first("exit").text("reason"), "end");
        EXPECT_EQ(run.output.rfind("Thx for watching first QUOBIND PC demo.", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(run.dir + "/swapfile.$$$"));
    }
}

TEST(show, every_part_lasts_as_long_as_it_should)
{
    const capture_run run = run_capture({});
    for (const auto& [name, length] : fixed_lengths)
        EXPECT_EQ(next_frame(run, name) - entry_frame(run, name), length) << name;

    // A synchronised part's window closes when the song position reaches its start position
    // plus 4: after more than 7.68 and at most 10.24 seconds.
    const std::vector<log_event> opens = run.all("window_open");
    const std::vector<log_event> closes = run.all("window_close");
    ASSERT_EQ(opens.size(), synchronised.size());
    ASSERT_EQ(closes.size(), synchronised.size());
    for (size_t i = 0; i < synchronised.size(); ++i) {
        SCOPED_TRACE(synchronised[i]);
        EXPECT_EQ(opens[i].frame, entry_frame(run, synchronised[i]));
        EXPECT_EQ(closes[i].number("song_position"), opens[i].number("start_position") + 4);
        const double seconds = static_cast<double>(closes[i].frame - opens[i].frame) / retrace_hz;
        EXPECT_GT(seconds, 7.68);
        EXPECT_LE(seconds, 10.24 + 1 / retrace_hz);
        // What follows the window: the fade, or the next part at once.
        const int64_t after = next_frame(run, synchronised[i]) - closes[i].frame;
        EXPECT_EQ(after, contains(fading, synchronised[i]) ? 126 : 0);
    }
}

TEST(show, escape_at_a_synchronised_frame_of_each_part_ends_the_show_there)
{
    const capture_run plain = run_capture({"--no-title"});
    for (const std::string& name : synchronised) {
        SCOPED_TRACE(name);
        const int64_t frame = (entry_frame(plain, name) + next_frame(plain, name)) / 2;
        const capture_run run = run_capture({"--no-title", "--key-down", std::to_string(frame) + ":esc"});
        EXPECT_EQ(run.status, 0);
        const log_event& exit = run.first("exit");
        EXPECT_EQ(exit.text("reason"), "escape");
        if (name == "picture_smear") {
            // The smear polls only between its runs, which last up to 16 rows of 40 ms.
            EXPECT_GE(exit.frame, frame);
            EXPECT_LE(exit.frame, frame + static_cast<int64_t>(16 * 0.040 * retrace_hz) + 1);
        } else {
            EXPECT_EQ(exit.frame, frame);
        }
        EXPECT_EQ(parts_of(run).back().text("name"), name);
        EXPECT_EQ(run.output, plain.output);
        EXPECT_FALSE(std::filesystem::exists(run.dir + "/swapfile.$$$"));
    }
}

TEST(show, a_key_during_the_credits_ends_only_the_credits)
{
    const capture_run plain = run_capture({"--no-title"});
    const int64_t credits = entry_frame(plain, "credits_scroller");
    const capture_run run = run_capture({"--no-title", "--key", std::to_string(credits + 100) + ":space"});
    // The key ends the credits at the next line boundary, 18 retraces a line.
    const int64_t blur = entry_frame(run, "final_blur");
    EXPECT_EQ(blur - credits, 108);
    EXPECT_EQ(run.first("exit").frame - blur, 126 + 96);
    EXPECT_EQ(run.first("exit").text("reason"), "end");
    EXPECT_EQ(run.status, 0);
}

TEST(show, captures_are_the_same_on_every_run_and_the_music_is_heard)
{
    const std::vector<std::string> args = {"--no-title", "--stop-at", "2400", "--wav", "music.wav", "--frames",
                                           "1000,2000,2399"};
    const capture_run first = run_capture(args);
    const capture_run second = run_capture(args);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> wav = bytes(first.dir + "/music.wav");
    EXPECT_EQ(wav, bytes(second.dir + "/music.wav"));
    for (const char* frame : {"/frame-001000.png", "/frame-002000.png", "/frame-002399.png"})
        EXPECT_EQ(bytes(first.dir + frame), bytes(second.dir + frame)) << frame;
    std::ifstream a(first.dir + "/log.jsonl"), b(second.dir + "/log.jsonl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

    // The canonical 44-byte header of 16-bit stereo PCM at 44.1 kHz, every field as the format
    // defines it (players that trust the byte rate seek and time by it), then the samples from
    // the music start to the stop: not silence.
    ASSERT_GT(wav.size(), 44u);
    auto field = [&](size_t at, int size) {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | static_cast<uint8_t>(wav[at + i]);
        return v;
    };
    auto tag = [&](size_t at) { return std::string(wav.begin() + at, wav.begin() + at + 4); };
    const uint32_t data_bytes = static_cast<uint32_t>(wav.size() - 44);
    EXPECT_EQ(tag(0), "RIFF");
    EXPECT_EQ(field(4, 4), 36 + data_bytes);
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(field(16, 4), 16u);          // the PCM format chunk's size
    EXPECT_EQ(field(20, 2), 1u);           // PCM
    EXPECT_EQ(field(22, 2), 2u);           // channels
    EXPECT_EQ(field(24, 4), 44100u);       // sample rate
    EXPECT_EQ(field(28, 4), 44100u * 4);   // byte rate: rate x channels x 2 bytes
    EXPECT_EQ(field(32, 2), 4u);           // block align: channels x 2 bytes
    EXPECT_EQ(field(34, 2), 16u);          // bits a sample
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(field(40, 4), data_bytes);
    const double seconds = static_cast<double>(wav.size() - 44) / 4 / 44100;
    EXPECT_NEAR(seconds, (2400 - first.first("music_start").frame) / retrace_hz, 0.02);
    int loud = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        const int sample = static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8);
        loud += sample > 300 || sample < -300;
    }
    EXPECT_GT(loud, 10000);
}

// The video stream has the 320x200 mode's frames for every second of the show's time, which
// its sound measures (it starts with the video's first frame): in the title's 640x480 mode,
// whose own retraces come at 60 Hz, as in the rest.
TEST(show, the_video_has_the_vga_rate_of_frames_for_every_second_of_its_sound)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"demo-vga's first 2000 retraces", {"--no-title", "--stop-at", "2000"}},
        {"the title picture and the logo slide", {"--stop-at", "1200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--video", "video.raw", "--video-size", "64x48", "--video-audio", "sound.wav"});
        const capture_run run = run_capture(args);
        ASSERT_EQ(run.status, 0);
        const auto video = std::filesystem::file_size(run.dir + "/video.raw");
        const auto sound = std::filesystem::file_size(run.dir + "/sound.wav");
        ASSERT_EQ(video % (64 * 48 * 4), 0u);
        ASSERT_GT(sound, 44u);
        const double frames = static_cast<double>(video / (64 * 48 * 4));
        const double seconds = static_cast<double>(sound - 44) / 4 / 44100;  // 16-bit stereo
        EXPECT_NEAR(frames / seconds, retrace_hz, 0.005);
    }
}

TEST(show, frame_hashes_tell_apart_exactly_the_frames_that_look_different)
{
    // The poster flashes by its palette alone, so the hash must see the DAC as well as the pixels.
    const capture_run run = run_capture({"--part", "flashing_picture", "--hashes", "hashes.txt", "--frames", "all"});
    std::ifstream in(run.dir + "/hashes.txt");
    std::map<std::string, std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> seen;
    int lines = 0;
    for (int64_t frame; in >> frame; ++lines) {
        std::string hash;
        in >> hash;
        const frame_image image = read_frame(run, frame);
        const auto [at, added] = seen.emplace(hash, std::make_pair(image.pixels, image.palette));
        if (!added) {
            EXPECT_TRUE(at->second.first == image.pixels && at->second.second == image.palette) << "frame " << frame;
        }
    }
    EXPECT_EQ(lines, run.first("exit").frame);
    std::set<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> looks;
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& entry : seen) {
        EXPECT_TRUE(looks.insert(entry.second).second) << "two hashes for one picture";
        pictures.insert(entry.second.first);
    }
    EXPECT_LT(pictures.size(), seen.size()) << "no two frames differ by their palette alone";
}

TEST(show, the_normal_end_leaves_no_leak)
{
    // In the AddressSanitizer build LeakSanitizer checks the whole show's end; a leak would
    // change the exit status.
    const capture_run run = run_capture({}, "ASAN_OPTIONS=detect_leaks=1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.first("exit").text("reason"), "end");
}
