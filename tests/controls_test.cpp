// The port's controls as the capture tool drives them: a pause of any length changes nothing
// the show gives, and a run started at a part goes on exactly as the whole show does there.
#include "core/part_names.h"
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, not as an error, so a caller must rule
// out empty results before it takes two equal strings as proof of equal files. Binary mode keeps
// sound and video bytes as they are.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file, but those that contain `leave_out`.
std::vector<std::string> lines(const std::string& path, const std::string& leave_out = "\x01")
{
    std::ifstream in(path);
    std::vector<std::string> out;
    // A line is kept when `leave_out` is nowhere in it. The default is a control byte that does
    // not turn up in text output, so it keeps the whole file; an empty string would not do, since
    // find() places it in every line and all would be dropped.
    for (std::string line; std::getline(in, line);)
        if (line.find(leave_out) == std::string::npos)
            out.push_back(line);
    return out;
}

// What a run writes: frame hashes, the log and the music; with `video`, a small video stream
// and its sound too.
std::vector<std::string> all_outputs(std::vector<std::string> args, bool video = false)
{
    // The names are relative, so each run writes into its own directory and the tests read the
    // files back through `dir`. The log needs no option here: the tests find it there as
    // log.jsonl.
    for (const char* a : {"--hashes", "hashes.txt", "--wav", "music.wav"})
        args.push_back(a);
    if (video)
        for (const char* a : {"--video", "video.raw", "--video-size", "64x48", "--video-audio", "video.wav"})
            args.push_back(a);
    return args;
}

}  // namespace

TEST(pause, a_pause_of_two_seconds_anywhere_changes_no_frame_and_no_sound)
{
    // Each case is compared with a run to the same stop without the pause; the runs that
    // write a video are short, for its size.
    struct pause_case {
        const char* where;
        // True runs the show with --no-title, which is how these tests start demo-vga.
        bool vga;
        // The frame the pause is asked for; it must come before `stop`, or the paused run would
        // log no pause to check.
        int64_t frame;
        int64_t stop;
        bool video;
    };
    const pause_case cases[] = {
        {"the title picture, in 640x480", false, 100, 1200, true},
        {"the smear, which follows the rows", false, 1500, 10000, false},
        {"the spark fire", false, 3000, 10000, false},
        {"a fade at the end of a plasma", false, 4190, 10000, false},
        {"the credits", false, 9600, 10000, false},
        {"demo-vga's logo slide", true, 200, 2000, true},
    };
    // Both runs of a case get their arguments here, so that --pause is the only difference between
    // them. The ":2" is the length in seconds, which the wall clock check below expects back as
    // 2000 ms.
    auto arguments = [](const pause_case& c, bool paused) {
        std::vector<std::string> args = {"--stop-at", std::to_string(c.stop)};
        if (c.vga)
            args.insert(args.begin(), "--no-title");
        if (paused)
            args.insert(args.end(), {"--pause", std::to_string(c.frame) + ":2"});
        return all_outputs(args, c.video);
    };
    // Keyed by the full argument list, so cases with the same program, stop and video setting
    // share one reference run. The four cases that stop at 10000 use a single one, which makes
    // three reference runs for the six cases.
    std::map<std::vector<std::string>, capture_run> references;
    for (const pause_case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<std::string> plain = arguments(c, false);
        if (!references.count(plain))
            references.emplace(plain, run_capture(plain));
        const capture_run& reference = references.at(plain);
        const capture_run paused = run_capture(arguments(c, true));
        EXPECT_EQ(paused.status, 0);
        const log_event& pause = paused.first("pause");
        const log_event& resume = paused.first("resume");
        // Pause and resume must carry the same frame number: the show's frame count stands still
        // while only the wall clock goes on.
        EXPECT_EQ(pause.frame, c.frame);
        EXPECT_EQ(resume.frame, c.frame);
        EXPECT_EQ(resume.number("wall_ms") - pause.number("wall_ms"), 2000);
        std::vector<const char*> files = {"/hashes.txt", "/music.wav"};
        if (c.video)
            files.insert(files.end(), {"/video.raw", "/video.wav"});
        for (const char* file : files) {
            const std::string expected = contents(reference.dir + file);
            // Without this check, two files that were both missing would read as empty and pass as
            // equal.
            EXPECT_FALSE(expected.empty()) << file << " was not written";
            // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the
            // whole contents of a sound or video file.
            EXPECT_TRUE(contents(paused.dir + file) == expected) << file << " differs";
        }
        // Counts the log with only the pause line left out. The next check drops every line with a
        // wall time, and alone it would not notice an extra line of that kind; this count does.
        EXPECT_EQ(lines(paused.dir + "/log.jsonl", "\"event\":\"pause\"").size() - 1,  // less the resume
                  lines(reference.dir + "/log.jsonl").size());
        // The reference log is taken unfiltered, so a run without a pause must write no wall time
        // at all, or its log could not be repeated from run to run.
        EXPECT_EQ(lines(paused.dir + "/log.jsonl", "\"wall_ms\""), lines(reference.dir + "/log.jsonl"));
    }
}

namespace {

// Runs the show from each of `parts` and compares it with the whole show from that part on.
void expect_runs_from_parts_match_the_whole_show(bool vga, const std::vector<int>& parts)
{
    const std::vector<std::string> program = vga ? std::vector<std::string>{"--no-title"} : std::vector<std::string>{};
    // One whole run serves every part in the list; only the shorter runs are repeated.
    const capture_run whole = run_capture(all_outputs(program));
    const std::vector<std::string> whole_hashes = lines(whole.dir + "/hashes.txt");
    const std::vector<std::string> whole_log = lines(whole.dir + "/log.jsonl");
    const std::string whole_music = contents(whole.dir + "/music.wav");
    for (const int part : parts) {
        const std::string name = part_names[part];
        SCOPED_TRACE(name);
        std::vector<std::string> args = program;
        args.insert(args.end(), {"--from", name});
        const capture_run from = run_capture(all_outputs(args));
        // An ASSERT leaves this function at once, so a failure here also skips the parts still to
        // come.
        ASSERT_EQ(from.status, 0);
        EXPECT_EQ(from.output, whole.output);

        const int64_t start = whole.first("part", name).frame;
        const std::vector<std::string> hashes = lines(from.dir + "/hashes.txt");
        ASSERT_FALSE(hashes.empty());
        // Each hash line begins with its frame number, and stoll stops at the first character
        // after it. The frames thus keep the whole show's numbering and do not restart at 0.
        EXPECT_EQ(std::stoll(hashes.front()), start) << "the first frame is the part's first";
        // The two lists are lined up at their ends: with 300 lines from the part, they are
        // compared with the last 300 of the whole show.
        EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), whole_hashes.end() - hashes.size()))
            << "the frames differ from the whole show's";

        // The log from the part's own entry on, with the same song position and row.
        const std::vector<std::string> log = lines(from.dir + "/log.jsonl");
        ASSERT_FALSE(log.empty());
        // The first line must already be the part's own, so nothing of the skipped parts may be
        // logged.
        EXPECT_NE(log.front().find("\"name\":\"" + name + "\""), std::string::npos) << log.front();
        EXPECT_TRUE(std::equal(log.begin(), log.end(), whole_log.end() - log.size()));

        // The music as heard from the part on is the end of the whole show's.
        const std::string music = contents(from.dir + "/music.wav");
        ASSERT_GE(music.size(), 44u);
        // The 44 bytes are the WAV header, which holds the data's length and so differs between
        // the runs. Only the samples are compared: a file of 1044 bytes must equal the last 1000
        // bytes of the whole show's.
        EXPECT_TRUE(whole_music.compare(whole_music.size() - (music.size() - 44), std::string::npos, music, 44,
                                        std::string::npos) == 0)
            << "the music differs from the whole show's";
    }
}

}  // namespace

TEST(from_part, demo_from_any_part_gives_the_whole_show_s_frames_music_and_log_from_there)
{
    std::vector<int> every;
    for (int i = 0; i < part_count; ++i)
        every.push_back(i);
    expect_runs_from_parts_match_the_whole_show(false, every);
}

TEST(from_part, demo_vga_from_its_first_a_middle_and_its_last_part_likewise)
{
    // The list starts at 1, not 0: together with --no-title, the title picture is refused as a
    // starting point, as the test of wrong arguments below expects.
    expect_runs_from_parts_match_the_whole_show(true, {1, 9, part_count - 1});
}

TEST(from_part, at_a_time_within_a_part_gives_the_whole_show_s_frames_music_and_log_from_there)
{
    const capture_run whole = run_capture(all_outputs({}));
    // Minutes and seconds, so 62.5 seconds into the show. No start frame or part name is checked
    // here; matching the end of the whole show's files is what shows that the run began in the
    // right place.
    const capture_run at = run_capture(all_outputs({"--at", "1:02.5"}));
    ASSERT_EQ(at.status, 0);
    EXPECT_EQ(at.output, whole.output);
    const std::vector<std::string> whole_hashes = lines(whole.dir + "/hashes.txt");
    const std::vector<std::string> hashes = lines(at.dir + "/hashes.txt");
    ASSERT_FALSE(hashes.empty());
    // Strictly fewer frames, since a run that ignored --at would give the whole show and pass
    // every comparison below.
    ASSERT_LT(hashes.size(), whole_hashes.size());
    EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), whole_hashes.end() - hashes.size()))
        << "the frames differ from the whole show's";
    const std::vector<std::string> whole_log = lines(whole.dir + "/log.jsonl");
    const std::vector<std::string> log = lines(at.dir + "/log.jsonl");
    EXPECT_TRUE(std::equal(log.begin(), log.end(), whole_log.end() - log.size()));
    const std::string whole_music = contents(whole.dir + "/music.wav");
    const std::string music = contents(at.dir + "/music.wav");
    ASSERT_GT(music.size(), 44u);
    EXPECT_TRUE(whole_music.compare(whole_music.size() - (music.size() - 44), std::string::npos, music, 44,
                                    std::string::npos) == 0)
        << "the music differs from the whole show's";
}

TEST(from_part, wrong_names_and_pauses_end_with_status_2_and_help_names_the_parts)
{
    // Besides malformed values, this holds well-formed ones that cannot be met: a part the chosen
    // program lacks, two options that both choose what to run, and 99:00, whose form is right but
    // whose time is refused. Seconds stop below 60, so 1:60 is not read as 2:00.
    const std::vector<std::vector<std::string>> wrong = {
        {"--from", "no_such_part"}, {"--from", "title_picture", "--no-title"}, {"--from", "logo_slide", "--part", "spark_fire"},
        {"--pause", "100"},          {"--pause", "100:"},                       {"--pause", "100:-1"},
        {"--pause", "x:1"},          {"--pause", "100:1s"},
        {"--at", "1:60"},            {"--at", "99:00"},                         {"--at", "1:00", "--from", "logo_slide"},
        {"--at", "0:10", "--part", "spark_fire"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const capture_run run = run_capture(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
    }
    const capture_run help = run_capture({"--help"});
    EXPECT_EQ(help.status, 0);
    // Goes through the table itself, so a part added there must also show up in the help text.
    for (const char* name : part_names)
        EXPECT_NE(help.output.find(name), std::string::npos) << name;
}
