// The remembered settings' file: what is read from it, what makes it damaged, and that what is
// written is read back the same.
#include "settings.h"

#include <gtest/gtest.h>

#include <string>

TEST(settings, a_file_is_read_line_by_line_and_what_is_written_reads_back_the_same)
{
    settings s;
    int line = 0;
    ASSERT_TRUE(parse_settings("# a comment\r\nwindow=800x600\r\n\nposition=-20,40\nfullscreen=yes\nvolume=70.8\n"
                               "mute=no\ncrt=yes\nmotion=blend\ngentle=yes\nshader=lanczos\n",
                               &s, &line));
    EXPECT_TRUE(s.has_size && s.width == 800 && s.height == 600);
    EXPECT_TRUE(s.has_position && s.x == -20 && s.y == 40);
    EXPECT_TRUE(s.has_fullscreen && s.fullscreen);
    EXPECT_TRUE(s.has_volume);
    EXPECT_FLOAT_EQ(s.volume, 70.8f);
    EXPECT_TRUE(s.has_mute && !s.mute);
    EXPECT_TRUE(s.has_crt && s.crt);
    EXPECT_TRUE(s.has_motion && s.blend);
    EXPECT_TRUE(s.has_gentle && s.gentle);
    settings again;
    ASSERT_TRUE(parse_settings(format_settings(s), &again, &line));
    EXPECT_EQ(format_settings(again), format_settings(s));
    // Only what is there is written.
    settings some;
    some.has_volume = true;
    some.volume = 89.125f;
    EXPECT_EQ(format_settings(some).substr(format_settings(settings{}).size()), "volume=89.1\n");
}

TEST(settings, a_damaged_line_makes_the_whole_file_damaged_and_says_which)
{
    const char* damaged[] = {
        "window=800",       "window=0x600",    "window=800x600x",  "window=16385x100", "position=1,",
        "position=a,b",     "fullscreen=1",    "volume=101",       "volume=70.85",     "volume=-1",
        "volume=100.5",     "mute=",           "no equals sign",   "volume= 50",       "crt=on",
        "motion=smooth",    "motion=",         "motion=Blend",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        settings s;
        s.has_mute = true;
        int line = 0;
        EXPECT_FALSE(parse_settings(std::string("mute=no\n") + text + "\n", &s, &line));
        EXPECT_EQ(line, 2);
        EXPECT_TRUE(s.has_mute) << "a damaged file gives nothing";
    }
}
