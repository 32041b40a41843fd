// What the audio device is given, through SDL's disk driver standing for a sound card: a held
// tone that mute silences and the volume scales without a click while the music clock runs
// on, and that ramps to silence at the stop instead of being cut.
#include "core/display.h"
#include "core/types.h"
#include "data/resources.h"
#include "music/music.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/machine/sound.h"
#include "xm_writer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// One note held for the whole song: a looped sine of 19 samples a cycle, 440 Hz at C-4.
std::vector<uint8_t> make_held_tone()
{
    xm_module module;
    module.speed = 2;
    module.tempo = 250;
    for (int i = 0; i < 16; ++i)
        module.order.push_back(0);
    xm_pattern pattern = make_xm_pattern(module.channels);
    pattern.cells[0].note = 49;
    pattern.cells[0].instrument = 1;
    module.patterns.push_back(pattern);
    xm_instrument instrument;
    xm_sample sample;
    for (int i = 0; i < 19 * 20; ++i)
        sample.data.push_back(static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * i / 19))));
    sample.loop_length = static_cast<uint32_t>(sample.data.size());
    sample.loop_type = 1;
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);
    // Only the first position starts the note; the rest hold it.
    module.patterns.push_back(make_xm_pattern(module.channels));
    for (size_t i = 1; i < module.order.size(); ++i)
        module.order[i] = 1;
    return encode_xm(module);
}

const std::vector<uint8_t> module_bytes = make_held_tone();

// The left channel of what the device was given.
std::vector<int> device_left()
{
    std::ifstream in(std::getenv("SDL_DISKAUDIOFILE"), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> left;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return left;
}

int peak(const std::vector<int>& s, size_t from, size_t to)
{
    int p = 0;
    for (size_t i = from; i < to && i < s.size(); ++i)
        p = std::max(p, std::abs(s[i]));
    return p;
}

void run_for(clock_time ns)
{
    const clock_time start = clock_now();
    while (clock_now() - start < ns)
        wait_vsync();
}

int rows_played() { return song_position() * 64 + pattern_row(); }

class sound_device : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "device.raw", 0);
        sound_count_unpaced_drivers_as_devices(true);
        machine_start_real(nullptr);
        start_music();
        ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device output is not in use";
    }
    void TearDown() override { sound_count_unpaced_drivers_as_devices(false); }
};

}  // namespace

// Declared in data/resources.h, which gives it external linkage.
const resource music_module = {module_bytes.data(), static_cast<int32_t>(module_bytes.size())};

TEST_F(sound_device, mute_and_a_volume_step_change_the_sound_without_a_click_and_never_the_clock)
{
    run_for(400000000);
    sound_set_muted(true);
    const int rows_at_mute = rows_played();
    run_for(400000000);
    EXPECT_GT(rows_played() - rows_at_mute, 10) << "the music clock stood still while muted";
    sound_set_volume(89.125f);  // 3 dB down
    sound_set_muted(false);
    run_for(400000000);
    stop_music();

    const std::vector<int> left = device_left();
    ASSERT_GT(left.size(), 44100u);
    const int full = peak(left, 4410, 8820);
    ASSERT_GT(full, 1000);
    // A 440 Hz sine moves at most 2 pi 440 / 44100 of its peak from one frame to the next.
    const double sine_step = 2 * M_PI * 440 / 44100 * full;
    int largest_step = 0;
    size_t longest_silence = 0, silence = 0;
    for (size_t i = 1; i < left.size(); ++i) {
        largest_step = std::max(largest_step, std::abs(left[i] - left[i - 1]));
        silence = left[i] == 0 ? silence + 1 : 0;
        longest_silence = std::max(longest_silence, silence);
    }
    EXPECT_LT(largest_step, 1.3 * sine_step + full / 100) << "a step of " << largest_step << " clicks";
    EXPECT_GT(longest_silence, 4410u) << "muted, the device still sounded";
    // After the mute, 3 dB down: 0.708 of the amplitude.
    const size_t last_loud = static_cast<size_t>(
        std::find_if(left.rbegin(), left.rend(), [&](int v) { return std::abs(v) > full / 4; }).base() - left.begin());
    EXPECT_NEAR(peak(left, last_loud - 4410, last_loud - 441) / static_cast<double>(full), 0.708, 0.03);
}

TEST_F(sound_device, the_stop_ramps_to_silence_and_leaves_silence_behind)
{
    run_for(600000000);
    stop_music();

    const std::vector<int> left = device_left();
    ASSERT_GT(left.size(), 22050u);
    const int full = peak(left, 4410, 8820);
    ASSERT_GT(full, 1000);
    size_t end = left.size();
    while (end > 0 && left[end - 1] == 0)
        --end;
    EXPECT_GE(left.size() - end, 256u) << "the last buffer was not silence";
    // The last 5 ms fall steadily: each 1 ms no louder than the one before, the last at most
    // a fifth of the tone; a cut would end at full strength.
    ASSERT_GT(end, 441u);
    int before = full;
    for (size_t at = end - 220; at < end; at += 44) {
        const int p = peak(left, at, at + 44);
        EXPECT_LE(p, before + full / 50) << "at " << end - at << " frames before the end";
        before = p;
    }
    EXPECT_LT(peak(left, end - 44, end), full / 5);
    const double sine_step = 2 * M_PI * 440 / 44100 * full;
    int largest_step = 0;
    for (size_t i = end - 2000; i < left.size(); ++i)
        largest_step = std::max(largest_step, std::abs(left[i] - left[i - 1]));
    EXPECT_LT(largest_step, 1.3 * sine_step + full / 100);
}

namespace {

// A picture presented 20 ms after the show's moment, through a device whose buffer is 512
// frames (11.6 ms): the music is begun 370 frames of silence later.
class sound_device_behind_picture : public sound_device {
protected:
    void SetUp() override
    {
        sound_set_picture_latency(20000000);
        sound_device::SetUp();
    }
    void TearDown() override
    {
        sound_set_picture_latency(0);
        sound_device::TearDown();
    }
};

}  // namespace

TEST_F(sound_device_behind_picture, the_music_begins_after_the_picture_s_latency_less_the_device_s_buffer)
{
    run_for(300000000);
    const int rows = rows_played();
    stop_music();
    EXPECT_GT(rows, 5) << "the show's time did not go on from the silence's start";

    const std::vector<int> left = device_left();
    const size_t first = static_cast<size_t>(std::find_if(left.begin(), left.end(), [](int v) { return v != 0; }) -
                                             left.begin());
    ASSERT_LT(first, left.size()) << "no music";
    // The device takes 512 frames a callback: the music's first frame (a sine's zero, its
    // next one heard) lies 370 frames into one, where without the latency it opens one.
    EXPECT_LT((first - 370) % 512, 3u) << "the music began at frame " << first;
}
