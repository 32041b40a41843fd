// The show in its window playing to a sound server of the test's own (PulseAudio, PipeWire
// through its PulseAudio server, PipeWire through SDL's own driver), against the capture tool:
// every part from the music's start to the spark fire begins within a frame of the capture
// tool's, at the same song position and row. A sound server takes a moment to start a stream,
// a busy machine longer; the show's time must not run on meanwhile. Where the server fell
// behind (an underrun, which plays the music late), the show's time stands as long, and the
// parts keep their frames and rows; only one that begins while the show has yet to find the
// device behind may be off, by as much.
#include "support/capture_run.h"
#include "support/realtime_show.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <csignal>
#include <ostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

struct part_start {
    std::string name;
    int64_t frame;
    int64_t position;
    int64_t row;
};

// The parts of a log in order, up to and with part `last`.
std::vector<part_start> part_starts(const std::vector<log_event>& events, const std::string& last)
{
    std::vector<part_start> parts;
    for (const log_event& e : events) {
        if (e.event != "part")
            continue;
        parts.push_back({e.text("name"), e.frame, e.number("song_position"), e.number("pattern_row")});
        if (parts.back().name == last)
            break;
    }
    return parts;
}

// The milliseconds the show stood for a device found behind, found from frames `frame` - 1 to
// `frame` + 10: the device had been behind for 100 ms (7 frames) and more by then, so a part
// that begins there began while the show still ran ahead of the music heard.
double stood_near(const std::vector<log_event>& events, int64_t frame)
{
    double stood = 0;
    for (const log_event& e : events)
        if (e.event == "music_apart" && e.frame >= frame - 1 && e.frame <= frame + 10)
            stood -= static_cast<double>(e.number("ms"));
    return stood;
}

constexpr double row_ms = 40;  // the song's rows: two ticks of 20 ms

// The nice values of the show's audio threads (SDL names them SDLAudioP0, SDLAudioP1, ...; SDL's
// PipeWire driver calls back from one of PipeWire's so named), by thread id.
std::map<std::string, int> audio_thread_nice(pid_t pid)
{
    std::map<std::string, int> nice;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudioP", 0) != 0)
            continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // After the name in parentheses: the state, then the 19th field is the nice value.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 19 && fields >> field; ++i) {
        }
        nice[task.path().filename().string() + " " + name] = std::stoi(field);
    }
    return nice;
}

bool log_has_part(const std::string& log, const std::string& name)
{
    for (const log_event& e : read_log_file(log))
        if (e.event == "part" && e.text("name") == name)
            return true;
    return false;
}

struct server_case {
    const char* name;
    sound_server_kind kind;
    const char* driver;  // SDL's audio driver
};

void PrintTo(const server_case& c, std::ostream* out) { *out << c.name; }

class sound_server_show : public realtime, public ::testing::WithParamInterface<server_case> {};

}  // namespace

TEST_P(sound_server_show, every_part_up_to_the_spark_fire_begins_with_the_capture_tool_s_frame_and_row)
{
    const server_case& c = GetParam();
    const std::string last = "spark_fire";
    const capture_run reference = run_capture({"--no-title"});
    const std::vector<part_start> expected = part_starts(reference.events, last);
    ASSERT_EQ(expected.back().name, last);

    sound_server server = start_sound_server(c.kind);
    ASSERT_TRUE(server.failure.empty()) << "cannot run: " << server.failure;
    std::vector<std::string> environment = server.environment;
    environment.push_back(std::string("SDL_AUDIODRIVER=") + c.driver);
    environment.push_back("DEMO_LOG=log.jsonl");
    // A small window, drawn quickly on a busy machine.
    const show_process show = start_show(DEMO_VGA_PATH, environment, {"--window", "320x240"});
    const std::string log = show.dir + "/log.jsonl";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!log_has_part(log, last) && still_running(show) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The audio callback runs at the priority SDL gives its audio thread, which root is granted
    // (a desktop grants it through rtkit): at the show's own, a busy machine makes it late.
    const std::map<std::string, int> nice = audio_thread_nice(show.pid);
    kill(show.pid, SIGTERM);
    const int status = wait_for_end(show, 20);
    EXPECT_FALSE(nice.empty()) << "the show has no audio thread";
    if (geteuid() == 0)
        for (const auto& [thread, value] : nice)
            EXPECT_EQ(value, -20) << "audio thread " << thread << " runs at nice " << value;
    const std::string errors = output_of(show, "stderr.txt");
    const std::vector<log_event> events = read_log_file(log);
    const std::vector<part_start> seen = part_starts(events, last);
    stop_sound_server(server);
    // What the clock did: how long it stood at the music's start, and where the show stood for
    // a device that fell behind.
    std::string clock;
    for (const log_event& e : events)
        if (e.event == "held" || e.event == "music_apart")
            clock += " " + e.event + " " + std::to_string(e.number("ms")) + " ms at " + std::to_string(e.frame) + ";";
    SCOPED_TRACE("the clock:" + clock);

    // The show played to the server: a show without a device says so, and its music follows
    // the clock.
    EXPECT_EQ(errors.find("No audio device"), std::string::npos) << errors;
    ASSERT_EQ(seen.size(), expected.size()) << "the show did not reach the " << last << " within 90 s";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        // A part that began as the server fell behind may be off by as much as the show then
        // stood for; every other part is where the capture tool has it.
        const double stood_ms = stood_near(events, seen[i].frame);
        const int64_t frames = 1 + static_cast<int64_t>(std::ceil(stood_ms * 70.086 / 1000));
        const int64_t rows = static_cast<int64_t>(std::ceil(stood_ms / row_ms));
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_NEAR(seen[i].frame, expected[i].frame, frames);
        EXPECT_NEAR(seen[i].position * 64 + seen[i].row, expected[i].position * 64 + expected[i].row, rows)
            << "at " << seen[i].position << ":" << seen[i].row << " where the capture tool has " << expected[i].position
            << ":" << expected[i].row;
    }
    expect_left_through_the_exit_path(show, status);
}

INSTANTIATE_TEST_SUITE_P(servers, sound_server_show,
                         ::testing::Values(server_case{"pulseaudio", sound_server_kind::pulseaudio, "pulseaudio"},
                                           server_case{"pipewire_pulse", sound_server_kind::pipewire, "pulseaudio"},
                                           server_case{"pipewire", sound_server_kind::pipewire, "pipewire"}),
                         [](const ::testing::TestParamInfo<server_case>& info) { return info.param.name; });
