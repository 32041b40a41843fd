// The window's timeline: --at and the seek keys go on at the frame of that time as the capture
// tool has it, with the music at its place.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <thread>

namespace {

// The capture tool's hash of every frame of demo-vga's show, and its part events by frame.
struct captured_frames {
    std::map<int64_t, std::string> hashes;
    std::map<int64_t, log_event> parts;
};

const captured_frames& captured_vga()
{
    static captured_frames show;
    if (!show.hashes.empty())
        return show;
    const capture_run run = run_capture({"--hashes", "hashes.txt", "--no-title"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream in(run.dir + "/hashes.txt");
    int64_t n = 0;
    std::string hash;
    while (in >> n >> hash)
        show.hashes[n] = hash;
    for (const log_event& e : run.all("part"))
        show.parts[e.frame] = e;
    return show;
}

// The pictures the window drew in its run number `run` (from 1: each run opens on the cleared
// screen, frame -1, once or more) and the parts begun in it, once it holds `drawn` pictures or
// after two minutes.
std::vector<log_event> run_drawn(const show_process& show, size_t run, size_t drawn, std::vector<log_event>* parts)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::vector<log_event> pictures;
    while (std::chrono::steady_clock::now() < deadline) {
        pictures.clear();
        parts->clear();
        size_t seen = 0;
        bool cleared = false;
        for (const log_event& e : read_log_file(show.dir + "/log.jsonl")) {
            if (e.event != "drawn" && e.event != "part")
                continue;
            if (e.event == "drawn" && e.frame < 0) {
                seen += cleared ? 0 : 1;
                cleared = true;
                continue;
            }
            cleared = false;
            if (seen == run)
                (e.event == "drawn" ? pictures : *parts).push_back(e);
        }
        if (pictures.size() >= drawn)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pictures;
}

// 70.086 frames a second from the show's start at frame 0: the first frame at or after `ms`.
int64_t frame_at(int64_t ms) { return (ms * 1000000 * 1007 + 40000LL * 359200 - 1) / (40000LL * 359200); }

void expect_as_captured(const std::vector<log_event>& pictures, const std::vector<log_event>& parts, int64_t first)
{
    const captured_frames& whole = captured_vga();
    ASSERT_FALSE(pictures.empty());
    // The first picture is that frame's, as the run-up left it, or one just after it where the
    // window's refresh fell so.
    EXPECT_GE(pictures[0].frame, first);
    EXPECT_LE(pictures[0].frame, first + 3);
    EXPECT_EQ(pictures[0].text("hash"), whole.hashes.at(pictures[0].frame)) << "frame " << pictures[0].frame;
    // From there the show goes on in real time, where a part paced by the retrace that misses
    // one on a busy machine goes on differently, as on a slow PC, and a part that waits for the
    // music may see its position a frame late. The music keeps its place: the next part begins
    // where the capture tool has it begin, within those frames, at the same position.
    for (const log_event& part : parts) {
        SCOPED_TRACE(part.text("name") + " at " + std::to_string(part.frame));
        const auto there = std::find_if(whole.parts.begin(), whole.parts.end(), [&](const auto& p) {
            return p.second.text("name") == part.text("name");
        });
        ASSERT_NE(there, whole.parts.end());
        EXPECT_NEAR(part.frame, there->first, 3);
        EXPECT_EQ(part.number("song_position"), there->second.number("song_position"));
        EXPECT_NEAR(part.number("pattern_row"), there->second.number("pattern_row"), 1);
    }
}

}  // namespace

TEST_F(realtime, at_and_the_seek_keys_go_on_at_the_frame_of_that_time_with_the_music_at_its_place)
{
    // 0:29 falls a few seconds before the spark fire begins (32.5 s), 10 s on is in it, and
    // 20 s back from there is in the smear.
    const show_process show = start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, {"--at", "0:29"});
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    std::vector<log_event> parts;
    std::vector<log_event> pictures = run_drawn(show, 1, 300, &parts);
    expect_as_captured(pictures, parts, frame_at(29000));
    ASSERT_FALSE(parts.empty()) << "no part began after the start";

    EXPECT_TRUE(send_keys({"Right"}));
    pictures = run_drawn(show, 2, 100, &parts);
    ASSERT_FALSE(pictures.empty());
    // Ten seconds on from the time the key found the show at.
    const int64_t sought = pictures[0].frame;
    EXPECT_GE(sought, frame_at(39000));
    EXPECT_LE(sought, frame_at(39000 + 10000));
    expect_as_captured(pictures, parts, sought);

    // And back: ten seconds before the time the key found the show at, which is at the last
    // picture drawn by now or a little later.
    const int64_t before = run_drawn(show, 2, 1, &parts).back().frame;
    EXPECT_TRUE(send_keys({"Left"}));
    pictures = run_drawn(show, 3, 100, &parts);
    ASSERT_FALSE(pictures.empty());
    EXPECT_GE(pictures[0].frame, before - frame_at(10000));
    EXPECT_LE(pictures[0].frame, before - frame_at(10000) + frame_at(3000));
    expect_as_captured(pictures, parts, pictures[0].frame);
    press_quit_key();
    expect_left_through_the_exit_path(show, wait_for_end(show, 10));
}

TEST_F(realtime, a_seek_past_the_show_s_end_ends_it_as_its_end_does_or_plays_it_again_with_loop)
{
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "--loop" : "once");
        // demo-vga's show lasts 2:24.
        std::vector<std::string> args = {"--at", "2:17"};
        if (loop)
            args.push_back("--loop");
        const show_process show = start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, args);
        ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
        std::vector<log_event> parts;
        ASSERT_FALSE(run_drawn(show, 1, 10, &parts).empty());
        const auto pressed = std::chrono::steady_clock::now();
        EXPECT_TRUE(send_keys({"Right"}));
        if (loop) {
            // From the beginning again, as captured: the next run opens on the logo slide.
            const std::vector<log_event> pictures = run_drawn(show, 2, 100, &parts);
            ASSERT_FALSE(parts.empty());
            EXPECT_EQ(parts[0].text("name"), "logo_slide");
            expect_as_captured(pictures, parts, 0);
            press_quit_key();
        }
        const int status = wait_for_end(show, 60);
        if (!loop) {
            // Well before the 7 s the show had left to run, through its own end.
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count(), 5);
            const std::vector<log_event> events = read_log_file(show.dir + "/log.jsonl");
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back().event, "exit");
            EXPECT_EQ(events.back().text("reason"), "end");
        }
        expect_left_through_the_exit_path(show, status);
    }
}

TEST(options, at_takes_a_time_before_the_show_s_end_and_refuses_the_rest_with_status_2)
{
    struct asked {
        const char* program;
        const char* at;
        int status;
    };
    // demo's show lasts 152.483 s, demo-vga's 144.022 s.
    const asked cases[] = {
        {DEMO_PATH, "0:00", 0},       {DEMO_PATH, "0", 0},          {DEMO_PATH, "90.5", 0},
        {DEMO_PATH, "2:32.482", 0},   {DEMO_PATH, "2:32.483", 2},   {DEMO_PATH, "152.482", 0},
        {DEMO_PATH, "152.483", 2},    {DEMO_VGA_PATH, "2:24.021", 0}, {DEMO_VGA_PATH, "2:24.022", 2},
        {DEMO_PATH, "1:60", 2},       {DEMO_PATH, "1:5", 2},        {DEMO_PATH, "1:005", 2},
        {DEMO_PATH, "1:00.1234", 2},  {DEMO_PATH, "1:00.", 2},      {DEMO_PATH, "-1", 2},
        {DEMO_PATH, "+5", 2},         {DEMO_PATH, "1e2", 2},        {DEMO_PATH, "", 2},
        {DEMO_PATH, ":30", 2},        {DEMO_PATH, "1:30:00", 2},
    };
    for (const asked& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " --at '" + c.at + "'");
        // --help ends the run once the options before it are taken.
        const show_process show = start_show(c.program, {}, {"--at", c.at, "--help"});
        EXPECT_EQ(wait_for_end(show, 10), c.status);
        if (c.status == 2)
            EXPECT_NE(output_of(show, "stderr.txt").find("bad time (M:SS or M:SS.s, before the show's end at "),
                      std::string::npos)
                << output_of(show, "stderr.txt");
    }
    const show_process both = start_show(DEMO_PATH, {}, {"--from", "spark_fire", "--at", "1:00"});
    EXPECT_EQ(wait_for_end(both, 10), 2);
    EXPECT_NE(output_of(both, "stderr.txt").find("--from and --at cannot go together"), std::string::npos);
}
