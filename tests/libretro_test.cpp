// The libretro core in the tests' own frontend: its frames and music are the capture tool's,
// byte for byte, for both shows; it starts again on a reset, on a second load and in a library
// loaded anew; the pad's and the keyboard's keys reach the show.
#include "support/capture_run.h"
#include "support/libretro_frontend.h"

#include "platform/outputs/libretro/libretro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The capture tool's --hashes: frame numbers and fingerprints, in order.
struct listed_frames {
    std::vector<int64_t> numbers;
    std::vector<uint64_t> fingerprints;
};

listed_frames read_hashes(const std::string& path)
{
    listed_frames listed;
    std::ifstream in(path);
    int64_t n = 0;
    std::string hash;
    while (in >> n >> hash) {
        listed.numbers.push_back(n);
        listed.fingerprints.push_back(std::stoull(hash, nullptr, 16));
    }
    return listed;
}

// The samples of a WAV the capture tool wrote (its 44-byte header passed over).
std::vector<int16_t> read_wav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return samples;
}

std::vector<uint64_t> fingerprints_of(const frontend_record& record)
{
    std::vector<uint64_t> all;
    for (const frontend_frame& frame : record.frames)
        all.push_back(frame.fingerprint);
    return all;
}

// The music the core gave is the capture's WAV, after the silence of the time before the music
// (the title picture's).
void expect_music_of_wav(const std::vector<int16_t>& given, const std::vector<int16_t>& wav)
{
    ASSERT_GE(given.size(), wav.size());
    const size_t lead = given.size() - wav.size();
    EXPECT_LT(lead, size_t{44100 * 2 * 30});
    size_t loud = 0;
    for (size_t i = 0; i < lead; ++i)
        loud += given[i] != 0;
    EXPECT_EQ(loud, 0u) << "the time before the music is silent";
    EXPECT_TRUE(std::equal(wav.begin(), wav.end(), given.begin() + static_cast<std::ptrdiff_t>(lead)));
}

// A frame of the capture tool's as the core's pixels: 0x00RRGGBB through its palette.
std::vector<uint32_t> capture_pixels(const frame_image& image)
{
    std::vector<uint32_t> pixels;
    for (uint8_t index : image.pixels)
        pixels.push_back(static_cast<uint32_t>(image.palette[index * 3]) << 16 |
                         static_cast<uint32_t>(image.palette[index * 3 + 1]) << 8 | image.palette[index * 3 + 2]);
    return pixels;
}

constexpr double parts_hz = 25175000.0 / (800 * 449);
constexpr double title_hz = 25175000.0 / (800 * 525);

class libretro_core : public ::testing::Test {
protected:
    void SetUp() override { open_core(); }
    void TearDown() override { close_core(); }
};

TEST_F(libretro_core, declares_itself_to_the_frontend)
{
    const core_declarations declared = core_declared();
    EXPECT_TRUE(declared.no_game);
    ASSERT_EQ(declared.variables.count("quobind_title"), 1u);
    EXPECT_NE(declared.variables.at("quobind_title").find("; on|off"), std::string::npos);
    EXPECT_NE(declared.variables.at("quobind_crt").find("; off|on"), std::string::npos) << "off by default";
    ASSERT_TRUE(load_core());
    EXPECT_TRUE(core_declared().keyboard);
    EXPECT_GE(core_declared().pad_descriptors, 4);
    EXPECT_NEAR(core_declared().first_hz, parts_hz, 1e-9);
    unload_core();
}

// Every frame of each show and all its music, against the capture tool's run of the same show;
// the first frame of every part pixel for pixel against the capture's PNG.
TEST_F(libretro_core, gives_the_capture_tools_frames_and_music_for_both_shows)
{
    for (const bool title : {true, false}) {
        SCOPED_TRACE(title ? "demo" : "demo-vga");
        std::vector<std::string> args = {"--hashes", "hashes.txt", "--wav", "music.wav"};
        if (!title)
            args.push_back("--no-title");
        const capture_run capture = run_capture(args);
        ASSERT_EQ(capture.status, 0);
        const listed_frames listed = read_hashes(capture.dir + "/hashes.txt");
        ASSERT_GT(listed.numbers.size(), 10000u);
        std::string part_frames;
        std::set<size_t> part_indexes;
        for (const log_event& part : capture.all("part")) {
            part_frames += (part_frames.empty() ? "" : ",") + std::to_string(part.frame);
            const auto at = std::find(listed.numbers.begin(), listed.numbers.end(), part.frame);
            ASSERT_NE(at, listed.numbers.end()) << "part frame " << part.frame << " listed";
            part_indexes.insert(static_cast<size_t>(at - listed.numbers.begin()));
        }
        EXPECT_EQ(part_indexes.size(), title ? 17u : 16u);
        args.insert(args.end(), {"--frames", part_frames});
        const capture_run pictures = run_capture(args);
        ASSERT_EQ(pictures.status, 0);

        ASSERT_TRUE(load_core({{"quobind_title", title ? "on" : "off"}}));
        keep_pixels(part_indexes);
        frontend_record record;
        run_core(record, 20000);
        keep_pixels({});
        EXPECT_EQ(record.shutdowns, 1) << "the show's end ends the content, once";
        EXPECT_EQ(fingerprints_of(record), listed.fingerprints);
        expect_music_of_wav(record.audio, read_wav(capture.dir + "/music.wav"));
        for (const frontend_frame& frame : record.frames) {
            EXPECT_EQ(frame.width == 640 ? title_hz : parts_hz, frame.hz);
            EXPECT_EQ(frame.width == 640 ? 480 : 200, frame.height);
            // A frame's music lasts as long as the frame: 629 or 630 samples at 70.086 Hz.
            EXPECT_LE(frame.audio_frames, 44100 / 59 + 1);
        }
        for (size_t index : part_indexes) {
            SCOPED_TRACE("frame " + std::to_string(listed.numbers[index]));
            const frame_image image = read_frame(pictures, listed.numbers[index]);
            ASSERT_EQ(record.pixels[index].size(), image.pixels.size());
            EXPECT_TRUE(record.pixels[index] == capture_pixels(image));
        }
        unload_core();
    }
}

// The first frames and their music: the same after a reset midway, after unloading and loading
// again, and from the library closed and opened again.
TEST_F(libretro_core, starts_the_show_again_on_a_reset_and_a_new_load)
{
    ASSERT_TRUE(load_core());
    frontend_record first;
    run_core(first, 300);
    ASSERT_EQ(first.frames.size(), 300u);
    auto expect_same_start = [&](const char* how) {
        SCOPED_TRACE(how);
        frontend_record again;
        run_core(again, 300);
        EXPECT_EQ(fingerprints_of(again), fingerprints_of(first));
        EXPECT_EQ(again.audio, first.audio);
    };
    reset_core();
    expect_same_start("reset");
    unload_core();
    ASSERT_TRUE(load_core());
    expect_same_start("loaded again");
    frontend_record midway;
    run_core(midway, 50);
    reset_core();
    expect_same_start("reset midway");
    unload_core();
    close_core();
    open_core();
    ASSERT_TRUE(load_core());
    expect_same_start("library opened again");
    unload_core();
}

// Page Down jumps to the next part: the frames and music from there are the capture tool's
// from that part (--from); the pad's B is Escape, which ends the show where it looks for it.
TEST_F(libretro_core, takes_the_keyboards_jumps_and_the_pads_escape)
{
    const capture_run capture =
        run_capture({"--from", "logo_slide", "--hashes", "hashes.txt", "--wav", "music.wav", "--stop-at", "1400"});
    ASSERT_EQ(capture.status, 0);
    const listed_frames listed = read_hashes(capture.dir + "/hashes.txt");
    ASSERT_GT(listed.fingerprints.size(), 200u);
    ASSERT_TRUE(load_core());
    frontend_record title;
    run_core(title, 5);
    press_key(RETROK_PAGEDOWN, true);
    press_key(RETROK_PAGEDOWN, false);
    frontend_record jumped;
    run_core(jumped, 200);
    std::vector<uint64_t> expected(listed.fingerprints.begin(), listed.fingerprints.begin() + 200);
    EXPECT_EQ(fingerprints_of(jumped), expected);
    const std::vector<int16_t> wav = read_wav(capture.dir + "/music.wav");
    ASSERT_GE(wav.size(), jumped.audio.size());
    EXPECT_TRUE(std::equal(jumped.audio.begin(), jumped.audio.end(), wav.begin()));

    // Three jumps on with the pad's R, to the mosaic plasma, which looks for Escape.
    for (int i = 0; i < 3; ++i) {
        hold_pad(1u << RETRO_DEVICE_ID_JOYPAD_R);
        run_core(jumped, 2);
        hold_pad(0);
        run_core(jumped, 30);
    }
    hold_pad(1u << RETRO_DEVICE_ID_JOYPAD_B);
    frontend_record escaped;
    run_core(escaped, 100);
    EXPECT_EQ(escaped.shutdowns, 1);
    EXPECT_LT(escaped.runs, 20);
    hold_pad(0);
    unload_core();
}

// The CRT look: each frame at 1280x960, the title's in its own rate and the size said to the
// frontend; turned off from the frontend's menu, the next frame is the mode's again.
TEST_F(libretro_core, draws_the_crt_look_while_its_option_is_on)
{
    ASSERT_TRUE(load_core({{"quobind_crt", "on"}}));
    frontend_record record;
    run_core(record, 3);
    set_core_option("quobind_crt", "off");
    run_core(record, 3);
    ASSERT_EQ(record.frames.size(), 6u);
    for (size_t i = 0; i < record.frames.size(); ++i) {
        EXPECT_EQ(record.frames[i].width, i < 3 ? 1280 : 640) << i;
        EXPECT_EQ(record.frames[i].height, i < 3 ? 960 : 480) << i;
        EXPECT_EQ(record.frames[i].hz, title_hz) << i;
    }
    EXPECT_NE(record.frames[2].pixels_hash, record.frames[3].pixels_hash);
    unload_core();
}

// Blended motion: a turn for each refresh of a 60 Hz display (the frontend names no rate), some
// of them two frames mixed, and the music still the capture tool's WAV to the sample.
TEST_F(libretro_core, blends_motion_at_the_displays_rate)
{
    const capture_run capture = run_capture({"--no-title", "--wav", "music.wav"});
    ASSERT_EQ(capture.status, 0);
    ASSERT_TRUE(load_core({{"quobind_title", "off"}}));
    frontend_record exact;
    run_core(exact, 400);
    unload_core();
    std::map<uint64_t, uint64_t> exact_pixels;
    for (const frontend_frame& frame : exact.frames)
        exact_pixels[frame.fingerprint] = frame.pixels_hash;

    ASSERT_TRUE(load_core({{"quobind_title", "off"}, {"quobind_motion", "blend"}}));
    EXPECT_EQ(core_declared().first_hz, 60.0);
    frontend_record blended;
    run_core(blended, 20000);
    EXPECT_EQ(blended.shutdowns, 1);
    expect_music_of_wav(blended.audio, read_wav(capture.dir + "/music.wav"));
    const double seconds = static_cast<double>(blended.audio.size()) / 2 / 44100;
    EXPECT_NEAR(static_cast<double>(blended.frames.size()), seconds * 60, 2);
    int mixed = 0;
    int whole = 0;
    for (size_t i = 0; i < blended.frames.size(); ++i) {
        EXPECT_EQ(blended.frames[i].hz, 60.0);
        const auto found = exact_pixels.find(blended.frames[i].fingerprint);
        if (i < 300 && found != exact_pixels.end())
            ++(found->second == blended.frames[i].pixels_hash ? whole : mixed);
    }
    EXPECT_GT(mixed, 10);
    EXPECT_GT(whole, 10);
    unload_core();
}

// A show that cannot start (its swap file held by another run in the same folder) ends the
// content at once: the frontend gets a black frame rather than one to show again, and goes on;
// once the file is free, the next load plays.
TEST_F(libretro_core, ends_the_content_when_the_show_cannot_start)
{
    const int held = open("swapfile.$$$", O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(load_core());
    frontend_record failed;
    run_core(failed, 10);
    EXPECT_EQ(failed.shutdowns, 1);
    EXPECT_EQ(failed.runs, 2);
    ASSERT_EQ(failed.frames.size(), 1u);
    EXPECT_EQ(failed.frames[0].width, 320);
    unload_core();
    close(held);
    unlink("swapfile.$$$");
    ASSERT_TRUE(load_core());
    frontend_record played;
    run_core(played, 10);
    EXPECT_EQ(played.frames.size(), 10u);
    EXPECT_EQ(played.shutdowns, 0);
    unload_core();
}

}  // namespace
