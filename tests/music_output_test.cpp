// The music clock and its outputs with modules the test writes: the outputs in real time, the
// stretches with interrupts disabled, virtual time, and the failure path.
#include "core/display.h"
#include "core/part_frame.h"
#include "core/types.h"
#include "data/resources.h"
#include "music/drivers.h"
#include "music/music.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/output.h"
#include "platform/machine/pc.h"
#include "platform/machine/sound.h"
#include "platform/machine/sound_heard.h"
#include "support/test_module.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <tuple>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// This program's music module, in place of the show's: the tests choose its bytes before
// the music starts (every module here has the same size; tempo and speed are header bytes).
std::vector<uint8_t> module_bytes = make_test_module(2, 125);

void use_module(const std::vector<uint8_t>& bytes)
{
    ASSERT_EQ(bytes.size(), module_bytes.size());
    module_bytes = bytes;
}

// Rows since the music started, from the clock as the show reads it.
int rows_played(int first_position)
{
    return (song_position() - first_position) * 64 + pattern_row();
}

// SDL_AUDIODRIVER "no-such-driver": no audio device, the silent output; "dummy" and "disk":
// SDL's drivers that play to nobody, faster than real time, which count as no device.
void start_real_time(const char* audio_driver)
{
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
    machine_start_real(nullptr);
    start_music();
}

}  // namespace

// Declared in data/resources.h, which gives it external linkage.
const resource music_module = {module_bytes.data(), static_cast<int32_t>(module_bytes.size())};

TEST(music_output, test_module_rows_last_40_ms_and_positions_2_56_s_in_virtual_time)
{
    machine_start_virtual(nullptr);
    start_music();
    const clock_time start = clock_now();
    clock_sleep_until(start);
    int16_t position = 0;
    uint16_t row = 0;
    clock_time position_1 = -1, row_1 = -1;
    while (clock_now() - start < 3000000000) {
        wait_until_retrace();
        wait_until_retrace_over();
        if (row_1 < 0 && pattern_row() == 1)
            row_1 = clock_now() - start;
        if (position_1 < 0 && song_position() == 1)
            position_1 = clock_now() - start;
        position = song_position();
        row = pattern_row();
    }
    EXPECT_NEAR(row_1 / 1e9, 0.040, 1.0 / 70);
    EXPECT_NEAR(position_1 / 1e9, 2.56, 1.0 / 70);
    EXPECT_EQ(position, 1);
    EXPECT_GT(row, 10);
}

TEST(music_output, the_music_advances_alike_whether_it_is_mixed_or_nobody_hears_it)
{
    // The second pattern changes the tempo from 125 to 190: ticks of 882 and then 580 frames,
    // which no longer line up with the blocks.
    use_module(make_test_module(2, 125, 4, 2, 190));
    std::vector<std::tuple<int, int, int>> blocks[2];
    std::vector<int16_t> samples(sound_block_frames * 2);
    for (int heard = 0; heard < 2; ++heard) {
        machine_start_virtual(nullptr);
        start_music();
        for (int i = 0; i < 400; ++i) {
            sound_stamp stamp;
            const int frames = mix_music_block(heard ? samples.data() : nullptr, sound_block_frames, &stamp);
            blocks[heard].emplace_back(frames, stamp.position, stamp.row);
        }
        stop_music();
    }
    EXPECT_EQ(blocks[0], blocks[1]);
    EXPECT_EQ(std::get<0>(blocks[1].front()), 882);
    EXPECT_EQ(std::get<0>(blocks[1].back()), 580);
    EXPECT_EQ(std::get<1>(blocks[1].back()), 3);  // 400 ticks are 200 rows
}

TEST(music_output, the_clock_keeps_to_real_time_within_1_percent_on_every_output_the_show_picks)
{
    for (const char* driver : {"no-such-driver", "dummy", "disk"}) {
        SCOPED_TRACE(driver);
        // Tempo 250, speed 2: a row every 20 ms.
        use_module(make_test_module(2, 250));
        start_real_time(driver);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio device is in use";
        const clock_time start = clock_now();
        while (clock_now() - start < 4000000000)
            wait_vsync();
        const double rows = static_cast<double>(clock_now() - start) / 1e9 / 0.020;
        EXPECT_NEAR(rows_played(0), rows, rows * 0.01);
        stop_music();
    }
}

TEST(music_output, a_pause_stops_the_mixer_and_the_clock_and_both_go_on_afterwards)
{
    struct output {
        const char* driver;
        bool device;  // SDL's dummy driver standing for a sound card, through the device output
    };
    for (const output& o : {output{"no-such-driver", false}, output{"dummy", true}}) {
        SCOPED_TRACE(o.driver);
        sound_count_unpaced_drivers_as_devices(o.device);
        use_module(make_test_module(2, 250));
        start_real_time(o.driver);
        const clock_time start = clock_now();
        while (clock_now() - start < 300000000)
            wait_vsync();
        machine_set_paused(true);
        // The device may take one more buffer while it ramps to silence; then nothing moves.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int rows = rows_played(0);
        const uint64_t consumed = sound_consumed_frames();
        const clock_time paused_at = clock_now();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_EQ(rows_played(0), rows);
        EXPECT_EQ(sound_consumed_frames(), consumed);
        EXPECT_EQ(clock_now(), paused_at);
        machine_set_paused(false);
        const clock_time resumed = clock_now();
        while (clock_now() - resumed < 500000000)
            wait_vsync();
        EXPECT_GT(sound_consumed_frames(), consumed);
        if (!o.device) {
            // The music went on with the show's clock: what it played fits the time the show saw.
            const double seconds = static_cast<double>(clock_now() - start) / 1e9;
            EXPECT_NEAR(rows_played(0), seconds / 0.020, 10) << "after " << seconds << " s of the show";
        }
        stop_music();
        sound_count_unpaced_drivers_as_devices(false);
    }
}

TEST(music_output, the_device_output_keeps_to_the_show_s_time_and_never_runs_past_what_the_device_took)
{
    // SDL's dummy driver stands for a sound card here: it takes samples through the device
    // output's callback, though faster than real time, as a sound server whose buffer grows
    // takes them early. The music clock keeps to the show's time since the music's start.
    sound_count_unpaced_drivers_as_devices(true);
    use_module(make_test_module(2, 250));
    start_real_time("dummy");
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device output is not in use";
    const clock_time start = clock_now();
    while (clock_now() - start < 1500000000)
        wait_vsync();
    // 882 frames a row, 20 ms; the music started at the first wait, the clock stood until the
    // device took its first frame.
    const double taken_rows = static_cast<double>(sound_consumed_frames()) / 882;
    const double show_rows = static_cast<double>(clock_now() - start) / 20000000;
    EXPECT_GT(taken_rows, 50);
    EXPECT_NEAR(rows_played(0), show_rows, 2);
    EXPECT_LE(rows_played(0), taken_rows + 1);
    stop_music();
    sound_count_unpaced_drivers_as_devices(false);
}

TEST(music_output, stretches_with_interrupts_disabled_freeze_the_clock_and_never_starve_the_output)
{
    start_real_time("no-such-driver");
    const uint64_t starved_before = sound_starved_count();
    std::vector<uint8_t> frame(frame_allocation, 3);
    int changed_inside = 0;
    for (int step = 0; step < 900; ++step) {
        // The credits' scroll step: the retrace wait and two copies with interrupts disabled.
        disable_interrupts();
        const int16_t position = song_position();
        const uint16_t row = pattern_row();
        wait_vsync();
        std::memmove(frame.data(), frame.data() + 320, 63680);
        changed_inside += song_position() != position || pattern_row() != row;
        enable_interrupts();
    }
    EXPECT_EQ(changed_inside, 0);
    EXPECT_EQ(sound_starved_count(), starved_before);
    // 900 retraces at 70.086 Hz are 12.84 s: 321 rows of 40 ms.
    EXPECT_NEAR(rows_played(0), 321, 8);
    stop_music();
}

TEST(music_output, a_module_that_does_not_load_ends_with_driver_error_and_status_1)
{
    std::vector<uint8_t> broken(module_bytes.size(), 0x42);
    std::memcpy(broken.data(), "Not a module at all", 19);
    use_module(broken);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        machine_start_virtual(nullptr);
        start_music();
        _exit(99);  // not reached: start_music ends the program
    }
    close(out[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "Driver error.\n");
}

// A device ahead of the show's time, as after the show's process stalled while the sound
// server's buffers played on: the show still reads the music of its own time, from the blocks
// the device's last callback names (the latest mixed, 10 ms each here, up to 20 ms ahead).
TEST(music_output, a_device_far_ahead_still_gives_the_show_the_music_of_its_own_time)
{
    for (const int64_t ahead_ms : {0, 100, 400}) {
        SCOPED_TRACE(std::to_string(ahead_ms) + " ms ahead");
        heard_forget();
        heard_anchor(0, 0);
        const int64_t show_ms = 1000, heard_ms = show_ms + ahead_ms;
        heard_note note;
        note.heard = static_cast<uint64_t>(heard_ms * sound_rate / 1000);
        note.wall = show_ms * 1000000;
        note.blocks = heard_note::most;
        for (int i = 0; i < note.blocks; ++i) {
            const int64_t ms = heard_ms + 20 - (heard_note::most - 1 - i) * 10;
            note.first[i] = static_cast<uint64_t>(ms * sound_rate / 1000);
            note.stamp[i] = static_cast<uint32_t>(ms);
        }
        EXPECT_EQ(heard_take_note(note, show_ms * 1000000), 0);
        uint32_t stamp = 0;
        ASSERT_TRUE(heard_stamp(show_ms * 1000000, &stamp));
        EXPECT_EQ(stamp, static_cast<uint32_t>(show_ms));
    }
    heard_forget();
}

// What the device's callback asks for when it finds the device behind: the show's time stands
// for that wall time from then, from the callback's thread, and no hold is counted for it; a
// stand that comes during a hold makes it last as much longer.
TEST(music_output, a_stand_holds_the_show_s_time_for_its_wall_time_and_counts_as_no_hold)
{
    machine_start_real(nullptr);
    clock_release(0);
    clock_now();
    clock_take_held();
    auto stand_from_another_thread = [](clock_time wall) { std::thread([wall] { clock_stand(wall); }).join(); };
    // The readings 60 ms apart, well under the 100 ms the clock takes for a stall.
    const clock_time show_before = clock_now(), wall_before = clock_wall_now();
    stand_from_another_thread(30000000);
    EXPECT_TRUE(clock_is_held());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const clock_time show_after = clock_now(), wall_after = clock_wall_now();
    EXPECT_FALSE(clock_is_held());
    // The two readings of a pair a few microseconds apart, or a few milliseconds on a loaded
    // machine that preempts the test between them.
    EXPECT_NEAR(show_after - show_before, wall_after - wall_before - 30000000, 3000000)
        << "the show's time went on " << (show_after - show_before) / 1000 << " us in " << (wall_after - wall_before) / 1000
        << " us of wall time";
    EXPECT_EQ(clock_take_held(), 0);

    clock_hold(20000000);
    const clock_time held_at = clock_now(), held_wall = clock_wall_now();
    stand_from_another_thread(30000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const clock_time show_end = clock_now(), wall_end = clock_wall_now();
    EXPECT_NEAR(show_end - held_at, wall_end - held_wall - 50000000, 3000000) << "the hold did not last 20 + 30 ms";
    EXPECT_NEAR(clock_take_held(), 20000000, 3000000) << "the stand was counted as held";
    machine_start_virtual(nullptr);
}

// The device's notes against the show's time: a device behind by more than 30 ms for 100 ms
// makes the show's time stand as long, once, while the music read stays the capture tool's; a
// late callback that catches up within that, and a device ahead, make it stand for nothing.
TEST(music_output, a_device_that_stays_behind_makes_the_show_stand_and_one_late_for_a_moment_or_ahead_does_not)
{
    struct step {
        clock_time wall_ms;  // the note's moment
        clock_time show_ms;  // the show's time then (it stands while the show stands)
        int64_t heard_ms;    // what the device says it plays then
        int64_t read_ms;     // the music the show reads then, at the show's time
        int64_t stand_ms;    // how long the show is to stand from then
    };
    struct scenario {
        const char* what;
        std::vector<step> steps;
    };
    const scenario scenarios[] = {
        {"in step", {{0, 0, 0, 0, 0}, {500, 500, 500, 500, 0}}},
        {"late for 60 ms, then caught up",
         {{100, 100, 100, 100, 0}, {120, 120, 60, 120, 0}, {180, 180, 120, 180, 0}, {200, 200, 200, 200, 0}}},
        {"ahead for a second", {{100, 100, 150, 100, 0}, {600, 600, 700, 600, 0}, {1100, 1100, 1200, 1100, 0}}},
        {"behind for 100 ms: the show stands 50 ms, then goes on in step",
         {{100, 100, 100, 100, 0}, {200, 200, 150, 200, 0}, {300, 300, 250, 300, 50}, {350, 300, 300, 300, 0},
          {400, 350, 350, 350, 0}}},
        {"far behind: still behind while it stands, and stood for once",
         {{200, 200, 50, 200, 0}, {300, 300, 150, 300, 150}, {400, 300, 250, 300, 0}, {440, 300, 290, 300, 0},
          {600, 450, 450, 450, 0}}},
        {"behind again after standing: stands again",
         {{100, 100, 50, 100, 0}, {200, 200, 150, 200, 50}, {250, 200, 200, 200, 0}, {300, 250, 200, 250, 0},
          {400, 350, 300, 350, 50}}},
    };
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        heard_forget();
        heard_anchor(0, 0);
        // One block a millisecond, its stamp the millisecond.
        for (const step& at : s.steps) {
            heard_note note;
            note.heard = static_cast<uint64_t>(at.heard_ms * sound_rate / 1000);
            note.wall = at.wall_ms * 1000000;
            for (int i = 0; i < heard_note::most; ++i) {
                const int64_t ms = std::max<int64_t>(at.read_ms - heard_note::most / 2, 0) + i;
                note.first[i] = static_cast<uint64_t>(ms * sound_rate / 1000);
                note.stamp[i] = static_cast<uint32_t>(ms);
            }
            note.blocks = heard_note::most;
            EXPECT_EQ(heard_take_note(note, at.show_ms * 1000000), at.stand_ms * 1000000) << "at " << at.wall_ms << " ms";
            uint32_t stamp = 0;
            ASSERT_TRUE(heard_stamp(at.show_ms * 1000000, &stamp));
            EXPECT_EQ(stamp, static_cast<uint32_t>(at.read_ms)) << "at " << at.wall_ms << " ms";
        }
    }
    heard_forget();
}
