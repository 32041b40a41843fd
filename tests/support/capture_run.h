// Runs the capture tool the way a person reviewing the show would, and reads back what it
// wrote: the log, the frames, the text on standard output and the exit status.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct log_event {
    std::string event;
    int64_t frame = -1;
    std::map<std::string, std::string> fields;   // the other fields, strings without quotes
    int64_t number(const std::string& name) const;
    std::string text(const std::string& name) const;
};

struct capture_run {
    std::string dir;                 // the run's working directory (the swap file's place)
    int status = -1;
    std::string output;              // standard output
    std::string errors;              // standard error
    std::vector<log_event> events;
    capture_run() = default;
    capture_run(const capture_run&) = delete;
    capture_run& operator=(const capture_run&) = delete;
    capture_run(capture_run&& other) noexcept;
    ~capture_run();                  // removes the directory

    // The events of one kind, in order.
    std::vector<log_event> all(const std::string& event) const;
    // The first event of a kind (with the given name for parts); fails the test when missing.
    const log_event& first(const std::string& event, const std::string& name = "") const;
};

// Runs demo-capture in a fresh directory with the arguments given plus --log log.jsonl (unless
// they name a log of their own); frames, when asked for with --frames, go to the same
// directory. `environment` is shell text run in that directory just before the tool, and
// may end in a command that runs the tool (`timeout 20`).
capture_run run_capture(const std::vector<std::string>& args, const std::string& environment = "");

// The events of a log file in the capture tool's format (the real-time show's DEMO_LOG too).
std::vector<log_event> read_log_file(const std::string& path);

// The capture tool the runs use, for tests that start it in their own way.
const char* capture_tool_path();

// The events of a log the capture tool (or a show with DEMO_LOG) writes, as far as it is
// written.
std::vector<log_event> read_log(const std::string& path);

struct frame_image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;     // palette indexes
    std::vector<uint8_t> palette;    // 768 bytes, 8 bits a component
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The colour of a pixel as shown, in DAC units (0..63).
    void colour(int x, int y, int rgb[3]) const;
};

// Reads frame n of a run; fails the test when the frame was not written.
frame_image read_frame(const capture_run& run, int64_t n);
// Reads an indexed PNG file (a frame, a screenshot); fails the test when it cannot.
frame_image read_png_image(const std::string& path);
bool frame_exists(const capture_run& run, int64_t n);
