// The control keys in the window, in real time on a virtual X display (Xvfb): each press of
// the table the page's test presses too (tests/control_keys.txt), sent with xdotool, is the
// control the table says, by the show's log.
#include "support/capture_run.h"
#include "support/realtime_show.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct control_press {
    std::string keys;     // as xdotool names them
    std::string control;  // the control the press is, or "none"
};

// The control keys' table the page's test presses too (tests/control_keys.txt).
std::vector<control_press> read_control_presses()
{
    std::vector<control_press> presses;
    std::ifstream file(CONTROL_KEYS_PATH);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string keys, code, key, key_code, modifiers, control;
        if (line.empty() || line[0] == '#' || !(fields >> keys >> code >> key >> key_code >> modifiers >> control))
            continue;
        presses.push_back({keys, control});
    }
    return presses;
}

std::vector<std::string> controls_logged(const std::string& log)
{
    std::vector<std::string> names;
    for (const log_event& e : read_log_file(log))
        if (e.event == "control")
            names.push_back(e.text("name"));
    return names;
}

}  // namespace

TEST_F(realtime_keys, each_control_key_is_the_control_the_keys_table_says_as_in_the_page)
{
    const std::vector<control_press> presses = read_control_presses();
    ASSERT_GE(presses.size(), 20u);
    const show_process show = start_show(DEMO_VGA_PATH, {"DEMO_LOG=log.jsonl"}, {"--from", "spark_fire"});
    const std::string log = show.dir + "/log.jsonl";
    ASSERT_EQ(run_helper(window_after_a_run_up), "960x720\n");
    for (const control_press& p : presses) {
        const size_t before = controls_logged(log).size();
        if (p.control == "quit") {
            press_quit_key();  // the window may be gone before the releases arrive
            const int status = wait_for_end(show, 10);
            const std::vector<std::string> names = controls_logged(log);
            EXPECT_EQ(names.size() > before ? names[before] : "none", "quit") << "after " << p.keys;
            expect_left_through_the_exit_path(show, status);
            return;
        }
        EXPECT_TRUE(send_keys({p.keys}));
        // A control is logged as the window takes it; a press of the show's, never.
        std::vector<std::string> names;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(p.control == "none" ? 1 : 10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            names = controls_logged(log);
        } while (names.size() == before && std::chrono::steady_clock::now() < deadline);
        const std::string taken = names.size() > before ? names[before] : "none";
        EXPECT_EQ(taken, p.control) << "after " << p.keys;
        EXPECT_LE(names.size(), before + 1) << "after " << p.keys;
    }
    ADD_FAILURE() << "the table ends without Ctrl+Q";
    press_quit_key();
    wait_for_end(show, 10);
}
