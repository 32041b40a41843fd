// Runs the capture tool in a fresh folder and reads back what it wrote.

#include "capture_run.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// Builds a shell command line for the capture tool, waits for it to finish in a new temporary
// folder, and loads the redirected output and the log from there into a capture_run. Each complete
// log line becomes a log_event that tests look up by event and field name, while pictures are
// decoded only when a test asks for one. The folder lives as long as the capture_run holding its
// path, so frames must be read before that object goes. Failed lookups through number() and
// first(), and unreadable pictures, are reported to gtest and a placeholder is returned, so the
// test carries on.
std::string quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added, and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Parses the flat JSON objects the log holds: string and integer values only.
log_event parse_event(const std::string& line)
{
    log_event e;
    size_t i = 0;
    auto skip = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '{' || line[i] == '}')) ++i; };
    auto read_string = [&] {
        std::string s;
        ++i;  // opening quote
        while (i < line.size() && line[i] != '"')
            s += line[i++];
        ++i;
        return s;
    };
    // For {"event":"part","frame":12} the first pass skips the brace and reads event and part; the
    // second skips the comma, reads frame, and takes 12 up to the closing brace. The final skip
    // passes that brace and ends the loop.
    for (skip(); i < line.size(); skip()) {
        const std::string key = read_string();
        ++i;  // colon
        std::string value;
        if (line[i] == '"') {
            value = read_string();
        } else {
            while (i < line.size() && line[i] != ',' && line[i] != '}')
                value += line[i++];
        }
        if (key == "event")
            e.event = value;
        else if (key == "frame")
            e.frame = std::stoll(value);
        else
            e.fields[key] = value;
    }
    return e;
}

std::string frame_path(const capture_run& run, int64_t n)
{
    char name[32];
    // Frame 42 gives /frame-000042.png. Longer numbers widen the name, and even the longest
    // int64_t, 20 characters with its sign, just fits: 7 + 20 + 4 and the terminator make 32.
    std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(n));
    return run.dir + name;
}

}  // namespace

int64_t log_event::number(const std::string& name) const
{
    const auto it = fields.find(name);
    // A missing field fails the test without stopping it. A field that is present must start with
    // a number, since std::stoll throws otherwise.
    if (it == fields.end()) {
        ADD_FAILURE() << "event " << event << " has no field " << name;
        return -1;
    }
    return std::stoll(it->second);
}

std::string log_event::text(const std::string& name) const
{
    const auto it = fields.find(name);
    // Unlike number(), a missing field is no failure here, which lets first() compare names on
    // events that have none.
    return it == fields.end() ? std::string() : it->second;
}

capture_run::capture_run(capture_run&& other) noexcept
    : dir(std::move(other.dir)), status(other.status), output(std::move(other.output)),
      errors(std::move(other.errors)), events(std::move(other.events))
{
    // A moved-from string may still hold its text, so it is cleared; otherwise the destructor of
    // the source would delete the folder the new object now owns.
    other.dir.clear();
}

capture_run::~capture_run()
{
    // The path is empty after a move or when no folder could be made. KEEP_CAPTURES keeps the
    // folder whatever its value, even an empty one.
    if (!dir.empty() && !std::getenv("KEEP_CAPTURES")) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

std::vector<log_event> capture_run::all(const std::string& event) const
{
    std::vector<log_event> out;
    for (const log_event& e : events)
        if (e.event == event)
            out.push_back(e);
    return out;
}

const log_event& capture_run::first(const std::string& event, const std::string& name) const
{
    for (const log_event& e : events)
        if (e.event == event && (name.empty() || e.text("name") == name))
            return e;
    // Static because a reference is returned and must outlive the call. A reference to a found
    // event points into events instead, so it is good only as long as the run is.
    static const log_event missing;
    ADD_FAILURE() << "no " << event << " event " << name;
    return missing;
}

const char* capture_tool_path() { return DEMO_CAPTURE_PATH; }

capture_run run_capture(const std::vector<std::string>& args, const std::string& environment)
{
    capture_run run;
    std::string pattern = (std::filesystem::temp_directory_path() / "demo-capture-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a directory for the run";
        return run;
    }
    run.dir = pattern;
    // The environment text goes in unquoted so that the shell can parse assignments and commands
    // in it; the folder, the tool and each argument are quoted and reach the tool unchanged.
    std::string command = "cd " + quote(run.dir) + " && " + environment + " " + quote(DEMO_CAPTURE_PATH);
    bool has_out = false, has_log = false;
    for (size_t i = 0; i < args.size(); ++i) {
        has_out = has_out || args[i] == "--out";
        has_log = has_log || args[i] == "--log";
        command += " " + quote(args[i]);
    }
    if (!has_out)
        for (const std::string& a : args)
            if (a == "--frames") {
                command += " --out " + quote(run.dir);
                break;
            }
    // The relative file names land in the run's folder because the command began with cd.
    command += std::string(has_log ? "" : " --log log.jsonl") + " > stdout.txt 2> stderr.txt";
    const int raw = std::system(command.c_str());
    // Only a normal exit has an exit code; anything else gives -1, the same value as a run that
    // never started.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(run.dir + "/stdout.txt");
    std::stringstream text;
    text << out.rdbuf();
    run.output = text.str();
    std::ifstream errors(run.dir + "/stderr.txt");
    std::stringstream error_text;
    error_text << errors.rdbuf();
    run.errors = error_text.str();
    // When the arguments name another log file, log.jsonl does not exist and events stays empty;
    // the test then calls read_log_file on its own path.
    run.events = read_log_file(run.dir + "/log.jsonl");
    return run;
}

std::vector<log_event> read_log_file(const std::string& path)
{
    std::vector<log_event> events;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);)
        if (!line.empty() && line.back() == '}')  // a line still being written is not read
            events.push_back(parse_event(line));
    return events;
}

bool frame_exists(const capture_run& run, int64_t n) { return std::filesystem::exists(frame_path(run, n)); }

frame_image read_frame(const capture_run& run, int64_t n) { return read_png_image(frame_path(run, n)); }

namespace {

// Decodes an indexed PNG; false when libpng cannot. The stream stays the caller's to close
// (closing it here, in the function that holds the setjmp, confuses GCC's use-after-free check).
bool decode_png(FILE* file, frame_image& image)
{
    // The classic interface keeps the indexes exactly as written.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value, so this branch frees its
    // structures for a failure in any later step.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    // The rows belong to the png structures, so the pixels are copied out before those are
    // destroyed.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        std::copy(rows[y], rows[y] + image.width, image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // The palette has 768 bytes whatever the file holds: a 16-colour picture fills the first 48
    // and the rest stay zero, so any byte index can be looked up.
    image.palette.assign(768, 0);
    for (int i = 0; i < count && i < 256; ++i) {
        image.palette[i * 3] = colours[i].red;
        image.palette[i * 3 + 1] = colours[i].green;
        image.palette[i * 3 + 2] = colours[i].blue;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

frame_image read_png_image(const std::string& path)
{
    frame_image image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ADD_FAILURE() << "no picture " << path;
        return image;
    }
    const bool decoded = decode_png(file, image);
    std::fclose(file);
    if (!decoded) {
        ADD_FAILURE() << "cannot decode " << path;
        // A fresh image is returned because decoding may have set the size before it failed.
        return frame_image{};
    }
    return image;
}

void frame_image::colour(int x, int y, int rgb[3]) const
{
    // x and y must lie inside the picture, as at() does no range check. The shift by 2 takes 8-bit
    // components to 6 bits: 255 becomes 63 and 128 becomes 32.
    const uint8_t index = at(x, y);
    for (int c = 0; c < 3; ++c)
        rgb[c] = palette[index * 3 + c] >> 2;
}
