// What the window shows and does for its viewer, in real time on a virtual X display (Xvfb),
// checked through the window itself (the tests' X helper, xdotool) and through the show's own
// record of the pictures it drew (DEMO_LOG), against the capture tool's frames.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The whole show (with the title picture) as the capture tool runs it: each frame's hash and
// each part's first frame.
struct captured_show {
    std::map<int64_t, std::string> hashes;
    std::map<std::string, int64_t> part_frames;
};

const captured_show& captured()
{
    static captured_show show;
    if (!show.hashes.empty())
        return show;
    const capture_run run = run_capture({"--hashes", "hashes.txt"});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream in(run.dir + "/hashes.txt");
    int64_t n = 0;
    std::string hash;
    while (in >> n >> hash)
        show.hashes[n] = hash;
    for (const log_event& e : run.all("part"))
        show.part_frames[e.text("name")] = e.frame;
    return show;
}

// The show's record so far (started with DEMO_LOG=log.jsonl), once `done` holds for it or
// after `seconds`.
std::vector<log_event> log_when(const show_process& show, const std::function<bool(const std::vector<log_event>&)>& done,
                                double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<log_event> events;
    while (std::chrono::steady_clock::now() < deadline) {
        events = read_log_file(show.dir + "/log.jsonl");
        if (done(events))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return events;
}

std::vector<log_event> only(const std::vector<log_event>& events, const std::string& kind)
{
    std::vector<log_event> out;
    for (const log_event& e : events)
        if (e.event == kind)
            out.push_back(e);
    return out;
}

// True once the window has drawn frame `n` or a later one.
std::function<bool(const std::vector<log_event>&)> drawn_up_to(int64_t n)
{
    return [n](const std::vector<log_event>& events) {
        for (const log_event& e : events)
            if (e.event == "drawn" && e.frame >= n)
                return true;
        return false;
    };
}

}  // namespace

TEST_F(realtime, a_show_started_at_a_part_draws_only_that_part_s_own_pictures_from_the_first)
{
    // The parts that showed the picture of the part before them for a frame or two.
    const captured_show& whole = captured();
    std::set<std::string> opened_on;
    for (const char* part : {"logo_slide", "mosaic_plasma", "banded_plasma_wipe", "picture_morph", "credits_scroller"}) {
        SCOPED_TRACE(part);
        const int64_t start = whole.part_frames.at(part);
        std::set<std::string> own;
        for (auto it = whole.hashes.lower_bound(start); it != whole.hashes.end(); ++it)
            own.insert(it->second);
        const show_process show = start_show(DEMO_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", part});
        const std::vector<log_event> drawn = only(log_when(show, drawn_up_to(start + 35), 120), "drawn");
        press_quit_key();
        expect_left_through_the_exit_path(show, wait_for_end(show, 10));
        ASSERT_GE(drawn.size(), 2u);
        // The window opens on the cleared screen, the same for every part.
        EXPECT_EQ(drawn[0].frame, -1);
        EXPECT_NE(drawn[0].text("hash"), whole.hashes.at(start - 1)) << "opened on the last picture before the part";
        opened_on.insert(drawn[0].text("hash"));
        for (size_t i = 1; i < drawn.size(); ++i) {
            EXPECT_GE(drawn[i].frame, start);
            EXPECT_EQ(own.count(drawn[i].text("hash")), 1u) << "frame " << drawn[i].frame << " is not the part's own";
        }
    }
    EXPECT_EQ(opened_on.size(), 1u);
}
