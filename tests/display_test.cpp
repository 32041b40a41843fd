// Palette services, retrace waits and fades, in virtual time; the retrace waits in real time
// when the show is woken late.
#include "core/display.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/output.h"
#include "platform/machine/pc.h"
#include "platform/machine/vga.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class display : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual(nullptr);
        set_video_mode(1);
    }
    void TearDown() override { vga_record_port_writes(nullptr); }
};

// The DAC entries written, in order, from a log of port writes.
std::vector<int> entries_written(const std::vector<uint32_t>& log)
{
    std::vector<int> entries;
    for (uint32_t w : log)
        if ((w >> 8) == 0x3C8)
            entries.push_back(static_cast<int>(w & 0xFF));
    return entries;
}

int64_t retraces_during(void (*action)())
{
    const int64_t before = vga_last_retrace();
    action();
    return vga_last_retrace() - before;
}

// The retraces the waits of `action` took: those that began meanwhile, less those still owed
// at its end, plus those owed at its start (a late wake before it).
int64_t retraces_taken_by(void (*action)())
{
    const int64_t before = vga_last_retrace() - vga_owed_retraces();
    action();
    return vga_last_retrace() - vga_owed_retraces() - before;
}

// An output whose sleeps all end 20 ms late, more than a retrace, and every fourth 45 ms,
// more than three: as a loaded machine wakes the show, or as a window's drawing in the show's
// sleep runs past its end.
void sleep_late(clock_time t)
{
    static int sleeps = 0;
    clock_sleep_until(t + (++sleeps % 4 == 0 ? 45000000 : 20000000));
}

picture picture_with_palette(uint8_t value)
{
    picture pic{};
    std::memset(pic.palette, value, sizeof pic.palette);
    return pic;
}

}  // namespace

TEST_F(display, uniform_palettes_write_every_entry_once_and_entry_255_last)
{
    for (int level : {0, 37}) {
        std::vector<uint32_t> log;
        vga_record_port_writes(&log);
        if (level == 0)
            black_palette();
        else
            grey_palette(static_cast<uint8_t>(level));
        vga_record_port_writes(nullptr);

        const std::vector<int> entries = entries_written(log);
        ASSERT_EQ(entries.size(), 256u);
        for (int i = 0; i < 255; ++i)
            EXPECT_EQ(entries[i], 254 - i);
        EXPECT_EQ(entries[255], 255);
        // Each entry: pixel mask FFh, index, then three equal components.
        ASSERT_EQ(log.size(), 256u * 5);
        EXPECT_EQ(log[0], 0x3C6u << 8 | 0xFF);
        for (int c = 2; c < 5; ++c)
            EXPECT_EQ(log[c], 0x3C9u << 8 | static_cast<uint32_t>(level));
        const vga_view view = vga_current_view();
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(view.dac[i], level);
    }
}

TEST_F(display, palette_block_uses_the_automatic_index_step)
{
    uint8_t block[768];
    for (int i = 0; i < 768; ++i)
        block[i] = static_cast<uint8_t>(i % 64);
    std::vector<uint32_t> log;
    vga_record_port_writes(&log);
    set_palette_block(block);
    vga_record_port_writes(nullptr);
    ASSERT_EQ(log.size(), 769u);
    EXPECT_EQ(log[0], 0x3C8u << 8);
    EXPECT_EQ(std::memcmp(vga_current_view().dac, block, 768), 0);
}

TEST_F(display, wait_vsync_inside_a_retrace_waits_a_whole_frame)
{
    wait_vsync();  // now at the start of a retrace, inside it
    const int64_t retrace = vga_last_retrace();
    const clock_time start = clock_now();
    wait_vsync();
    EXPECT_EQ(vga_last_retrace(), retrace + 1);
    EXPECT_NEAR(static_cast<double>(clock_now() - start), 1e9 / 70.086, 1e3);
    EXPECT_EQ(retraces_during([] { wait_frames(0); }), 0);
    EXPECT_EQ(retraces_during([] { wait_frames(3); }), 3);
}

TEST_F(display, fades_take_126_retraces_and_end_where_they_should)
{
    static picture pic;
    pic = picture_with_palette(40);
    wait_vsync();
    EXPECT_EQ(retraces_during([] { fade_in(pic); }), 126);
    EXPECT_EQ(std::memcmp(vga_current_view().dac, pic.palette, 768), 0);

    EXPECT_EQ(retraces_during([] { fade_out(pic); }), 126);
    for (uint8_t v : pic.palette)
        ASSERT_EQ(v, 0);

    // Fading the faded picture in again stays black throughout.
    EXPECT_EQ(retraces_during([] { fade_in(pic); }), 126);
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(vga_current_view().dac[i], 0);

    pic = picture_with_palette(20);
    EXPECT_EQ(retraces_during([] { fade_in_from_white(pic); }), 126);
    EXPECT_EQ(std::memcmp(vga_current_view().dac, pic.palette, 768), 0);

    EXPECT_EQ(retraces_during([] { fade_white_to_black(); }), 126);
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(vga_current_view().dac[i], 0);
}

TEST_F(display, in_real_time_a_wait_woken_late_still_ends_at_its_retrace_and_the_next_takes_the_one_overslept)
{
    // A fade (the retrace waits), and the pacing of the dissolve's writes (the pacing point):
    // each wait one retrace however late the show wakes, as in virtual time. Counting the
    // retraces overslept as missed, these would take twice as many. Each wakes after the next
    // retrace has begun, which its next wait takes at once: what a stretch of waits took is
    // counted with what it owed at its start and still owes at its end. A retrace that passes
    // while the test itself is kept from running between a wake and its next sleep is missed
    // (as one during the show's own work is): a loaded machine may add one or two.
    static const machine_output late{.sleep_until = sleep_late};
    machine_start_real(&late);
    set_video_mode(1);
    wait_vsync();
    const int64_t fade = retraces_taken_by([] { fade_white_to_black(); });
    EXPECT_GE(fade, 126) << "the fade's 126 waits took fewer retraces";
    EXPECT_LE(fade, 126 + 3) << "the fade's 126 waits, each woken 20 ms late, took more retraces";
    const int64_t paced = retraces_taken_by([] {
        for (uint32_t i = 0; i < 4800; ++i)
            pace_steps(i + 1, 4800, 48);
    });
    EXPECT_GE(paced, 48) << "the 48 pacing points took fewer retraces";
    EXPECT_LE(paced, 48 + 3) << "the 48 pacing points, each woken 20 ms late, took more retraces";
    // A mode set begins the new mode's timing with nothing owed: the first wait sleeps.
    wait_vsync();
    set_video_mode(1);
    const clock_time before = clock_now();
    wait_vsync();
    EXPECT_GT(clock_now() - before, 20000000);
}

TEST_F(display, in_real_time_the_retraces_a_part_s_loading_takes_are_owed_to_its_first_waits)
{
    // Loading takes no time in the capture tool: a part that counts retraces from its start
    // must take as many in real time however long it loads, or it ends late. Its first waits
    // end at the retraces that passed meanwhile, and read the music there.
    static const machine_output plain{};
    machine_start_real(&plain);
    set_video_mode(1);
    wait_vsync();
    trace_part("loading");
    set_video_mode(1);
    static clock_time loaded_from;
    loaded_from = clock_now();
    const int64_t taken = retraces_taken_by([] {
        // Four retraces and more pass while the part loads.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        wait_vsync();
        EXPECT_TRUE(machine_waited_until() > loaded_from && machine_waited_until() < loaded_from + 15000000)
            << "the first wait ended " << (machine_waited_until() - loaded_from) / 1000 << " us after the loading began, "
            << "not at the retrace that began then";
        wait_frames(9);
    });
    // A retrace that passes while the test is kept from running between two waits is missed,
    // as one during the show's own work is: a loaded machine may add one or two.
    EXPECT_GE(taken, 10) << "the part's ten waits took fewer retraces";
    EXPECT_LE(taken, 10 + 2) << "the part's ten waits took the retraces of its loading besides";
}

TEST(display_real_time, the_show_s_frames_count_from_its_start_not_the_process_s)
{
    // A process slow to reach its show (a loaded machine, a slow display) must not begin it a
    // few retraces on: its parts would all begin that late, and the music where the capture
    // tool has it. In a process of its own, whose clock has never been read.
    const pid_t child = fork();
    if (child == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        static const machine_output plain{};
        machine_start_real(&plain);
        const clock_time now = clock_now();
        _exit(vga_last_retrace() == 0 && now < 10000000 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the show began at a later retrace than its first, with 60 ms of the process's start before it";
}

TEST_F(display, first_fade_steps)
{
    // fade_in shows every colour at level 1 at most in its first step; fade_white_to_black
    // jumps to grey 62 at once, whatever was shown.
    static picture pic;
    pic = picture_with_palette(63);
    std::vector<uint32_t> log;
    vga_record_port_writes(&log);
    fade_white_to_black();
    vga_record_port_writes(nullptr);
    EXPECT_EQ(log[2], 0x3C9u << 8 | 62);
    log.clear();
    vga_record_port_writes(&log);
    fade_in(pic);
    vga_record_port_writes(nullptr);
    // After black_palette's 1,280 writes comes the first step: every component 1.
    EXPECT_EQ(log[1280 + 2], 0x3C9u << 8 | 1);
}

TEST_F(display, mode_set_clears_memory_and_loads_the_bios_palette)
{
    video_memory()[123] = 9;
    set_border_colour(5);
    set_video_mode(1);
    const vga_view view = vga_current_view();
    EXPECT_EQ(view.pixels[123], 0);
    EXPECT_EQ(view.border, 0);
    EXPECT_EQ(std::memcmp(view.dac, bios_default_palette(), 768), 0);
    // Entry 1 is EGA blue, 16..31 greys, 32 the colour wheel's blue, 248..255 black.
    EXPECT_EQ(view.dac[1 * 3 + 2], 42);
    EXPECT_EQ(view.dac[31 * 3], 63);
    EXPECT_EQ(view.dac[32 * 3 + 2], 63);
    EXPECT_EQ(view.dac[255 * 3], 0);
    set_video_mode(7);  // not a mode: nothing happens
    EXPECT_EQ(vga_current_view().mode, vga_mode::mode_320x200);
}
