// The remembered settings' text: what is read from it, the bounds of its values, a damaged line
// passed over alone, and what is written: read back the same, with the file's other lines kept.
#include "settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(settings, a_file_is_read_line_by_line_and_what_is_written_reads_back_the_same)
{
    settings s;
    std::vector<int> bad;
    ASSERT_TRUE(parse_settings("# a comment\r\nwindow=800x600\r\n\nposition=-20,40\nfullscreen=yes\nvolume=70.8\n"
                               "mute=no\ncrt=yes\nmotion=blend\ngentle=yes\nshader=lanczos\nscreenshots=/tmp/shots here\n",
                               &s, &bad));
    EXPECT_TRUE(s.has_size && s.width == 800 && s.height == 600);
    EXPECT_TRUE(s.has_position && s.x == -20 && s.y == 40);
    EXPECT_TRUE(s.has_fullscreen && s.fullscreen);
    EXPECT_TRUE(s.has_volume);
    EXPECT_FLOAT_EQ(s.volume, 70.8f);
    EXPECT_TRUE(s.has_mute && !s.mute);
    EXPECT_TRUE(s.has_crt && s.crt);
    EXPECT_TRUE(s.has_motion && s.blend);
    EXPECT_TRUE(s.has_gentle && s.gentle);
    EXPECT_TRUE(s.has_screenshots && s.screenshots == "/tmp/shots here");
    settings again;
    ASSERT_TRUE(parse_settings(format_settings(s), &again, &bad));
    EXPECT_EQ(format_settings(again), format_settings(s));
    // Only what is there is written.
    settings some;
    some.has_volume = true;
    some.volume = 89.125f;
    EXPECT_EQ(format_settings(some).substr(format_settings(settings{}).size()), "volume=89.1\n");
}

TEST(settings, values_at_their_bounds_are_taken_and_one_step_beyond_refused)
{
    struct bound {
        const char* line;
        bool taken;
    };
    const bound bounds[] = {
        {"volume=100", true},           {"volume=100.0", true},         {"volume=0", true},
        {"volume=0.0", true},           {"volume=100.1", false},        {"volume=101", false},
        {"volume=-0.1", false},         {"window=16384x16384", true},   {"window=1x1", true},
        {"window=16385x100", false},    {"window=100x16385", false},    {"window=0x600", false},
        {"position=-65536,65536", true}, {"position=65537,0", false},   {"position=0,-65537", false},
    };
    for (const bound& b : bounds) {
        SCOPED_TRACE(b.line);
        settings s;
        std::vector<int> bad;
        EXPECT_EQ(parse_settings(std::string(b.line) + "\n", &s, &bad), b.taken);
        EXPECT_EQ(s.has_volume || s.has_size || s.has_position, b.taken);
    }
}

TEST(settings, a_damaged_line_is_passed_over_alone_with_its_number_and_the_good_ones_are_kept)
{
    const char* damaged[] = {
        "window=800",       "window=800x600x", "position=1,",  "position=a,b",  "fullscreen=1",
        "volume=70.85",     "volume=-1",       "volume=70.",   "volume=.5",     "mute=",
        "no equals sign",   "volume= 50",      "crt=on",       "motion=smooth", "motion=",
        "motion=Blend",     "screenshots=",    "window=99999999999999999999x1",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        settings s;
        std::vector<int> bad;
        EXPECT_FALSE(parse_settings(std::string("mute=yes\n") + text + "\nvolume=50\n" + text + "\n", &s, &bad));
        EXPECT_EQ(bad, (std::vector<int>{2, 4}));
        EXPECT_TRUE(s.has_mute && s.mute);
        EXPECT_TRUE(s.has_volume && s.volume == 50);
        EXPECT_FALSE(s.has_size || s.has_position || s.has_fullscreen || s.has_crt || s.has_motion || s.has_screenshots);
    }
}

TEST(settings, a_rewrite_keeps_comments_other_names_and_damaged_lines_where_they_were)
{
    const std::string file = "# mine\r\nvolume=70.0\r\nshader=lanczos\nvolume=loud\ncrt=maybe\n\nmute=yes";
    settings s;
    std::vector<int> bad;
    parse_settings(file, &s, &bad);
    EXPECT_EQ(bad, (std::vector<int>{4, 5}));
    // Unchanged, the settings give the file back (its last line ended).
    EXPECT_EQ(format_settings(s, file), file + "\n");
    // A changed value goes on the good line of its name, the damaged one stays; a new one and one
    // that had only a damaged line go at the end.
    s.volume = 30;
    s.has_motion = true;
    s.blend = true;
    s.has_crt = true;
    EXPECT_EQ(format_settings(s, file), "# mine\r\nvolume=30.0\r\nshader=lanczos\nvolume=loud\ncrt=maybe\n\nmute=yes\n"
                                        "crt=no\nmotion=blend\n");
}
