// The music clock in virtual time: the song position and pattern row as heard.
#include "core/display.h"
#include "core/part_frame.h"
#include "music/music.h"
#include "platform/machine/clock.h"
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(music_clock, positions_last_2_56_seconds_and_rows_40_ms)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    start_music();
    const clock_time start = clock_now();
    EXPECT_EQ(song_position(), 0);
    EXPECT_EQ(pattern_row(), 0);
    int16_t last_position = 0;
    uint16_t last_row = 0;
    clock_time row_16_times[4] = {};
    // Position 4 starts at 4 * 2.56 = 10.24 s, so running to 10.30 s just reaches it.
    while (clock_now() - start < static_cast<clock_time>(10.30e9)) {
        wait_vsync();
        const int16_t position = song_position();
        const uint16_t row = pattern_row();
        const double t = static_cast<double>(clock_now() - start) / 1e9;
        if (position != last_position) {
            EXPECT_EQ(position, last_position + 1);
            EXPECT_LT(row, 2) << "a new position starts at row 0";
            // The position is polled once a retrace, so a change may be seen up to one 70 Hz frame
            // late.
            EXPECT_NEAR(t, 2.56 * position, 1.0 / 70 + 1e-3) << "position " << position;
        }
        // Keeps the first sighting of rows 0, 16, 32 and 48; a 40 ms row spans several retraces,
        // and the last_row test drops the repeats. Neighbouring entries are then 16 rows, 0.64 s,
        // apart.
        if (position == 1 && row != last_row && row % 16 == 0)
            row_16_times[row / 16] = clock_now();
        last_position = position;
        last_row = row;
    }
    EXPECT_EQ(last_position, 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(static_cast<double>(row_16_times[i] - row_16_times[i - 1]) / 1e9, 0.64, 1.0 / 70);
}

TEST(music_clock, the_song_goes_back_to_the_restart_position_and_a_window_open_then_still_closes)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    start_music();
    while (song_position() < 200 || pattern_row() < 20)
        wait_vsync();
    // Opened two positions before the song's end, the window goes on through the wrap.
    const clock_time opened = clock_now();
    const uint8_t start = open_sync_window();
    int16_t highest = 0;
    clock_time wrapped = -1;
    // The 20 s limit lets a window that stays open fail the checks below instead of hanging the
    // test.
    while (sync_window_open(start) && clock_now() - opened < static_cast<clock_time>(20e9)) {
        wait_vsync();
        highest = std::max(highest, song_position());
        if (wrapped < 0 && song_position() == 0)
            wrapped = clock_now();
    }
    EXPECT_EQ(highest, 201);
    // Measured from the clock's zero, not from the start of the music: 202 positions of 2.56 s are
    // 517.12 s.
    EXPECT_NEAR(static_cast<double>(wrapped) / 1e9, 202 * 2.56, 0.05 + 0.02);
    const double seconds = static_cast<double>(clock_now() - opened) / 1e9;
    // Opened at about row 20, the window has 44 rows (1.76 s) of position 200 left and then three
    // whole positions, about 9.44 s in all.
    EXPECT_GT(seconds, 7.68);
    EXPECT_LE(seconds, 10.24) << "the window did not close after four positions";
    // Four positions on from 200 would be 204, which is position 2 once the song has wrapped at
    // 202.
    EXPECT_EQ(song_position(), 2);
}

TEST(music_clock, a_window_opened_mid_position_lasts_more_than_3_and_at_most_4_positions)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    start_music();
    // Row 20 puts the opening clearly inside a position, so the partial position counts as one of
    // the four and the time falls between the two bounds.
    while (song_position() < 2 || pattern_row() < 20)
        wait_vsync();
    const clock_time opened = clock_now();
    const uint8_t start = open_sync_window();
    EXPECT_EQ(start, 2);
    while (sync_window_open(start))
        wait_vsync();
    const double seconds = static_cast<double>(clock_now() - opened) / 1e9;
    EXPECT_GT(seconds, 7.68);
    EXPECT_LE(seconds, 10.24);
    // The window closes as the song reaches the fourth position after the one it was opened in: 2
    // + 4.
    EXPECT_EQ(song_position(), 6);
}
