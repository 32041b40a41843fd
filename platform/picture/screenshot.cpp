// Screenshots as PNG files with the first free number, in the folder the viewer chose.

#include "screenshot.h"

#include "png_file.h"
#include "scale.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <direct.h>
#endif

namespace {

constexpr int smallest_picture_width = 960;

// The folder the screenshots go to, empty for the current one; made at the first screenshot.
std::string folder;

int make_folder(const std::string& name)
{
#ifdef _WIN32
    return _mkdir(name.c_str());  // the narrow name in the code page the programs' manifest sets
#else
    return mkdir(name.c_str(), 0777);  // as any other program's pictures, the umask deciding
#endif
}

// Makes the folder and those above it that are missing; the reason, or empty.
std::string make_folders(const std::string& name)
{
    if (make_folder(name) == 0 || errno == EEXIST)
        return "";
    const size_t slash = name.find_last_of("/\\");
    if (errno != ENOENT || slash == std::string::npos || slash == 0)
        return std::strerror(errno);
    const std::string above = make_folders(name.substr(0, slash));
    if (!above.empty())
        return above;
    return make_folder(name) == 0 || errno == EEXIST ? "" : std::strerror(errno);
}

// Claims the first free name by creating the file exclusively, so that no file is replaced
// even when two screenshots race for a number; empty when none is free, with the reason.
std::string claim_screenshot_name(int* failure, std::string* reason)
{
    if (!folder.empty()) {
        *reason = make_folders(folder);
        if (!reason->empty())
            return "";
    }
    const std::string start = folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    for (int n = 1; n < 1000; ++n) {
        char number[32];
        std::snprintf(number, sizeof number, "quobind-%03d.png", n);
        const std::string name = start + number;
        // open's O_EXCL rather than fopen's "x", which Windows' C runtime does not know.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) {
            *failure = errno;
            return "";
        }
    }
    *failure = EEXIST;
    return "";
}

// The file's name as the viewer knows it: in the current folder its name alone, in the home
// folder from "~".
std::string shown_name(const std::string& name)
{
    if (name.rfind("./", 0) == 0)
        return std::string(name, 2);
#ifndef _WIN32
    const char* home = std::getenv("HOME");
    const size_t length = home ? std::strlen(home) : 0;
    if (length > 1 && name.compare(0, length, home) == 0 && name[length] == '/')
        return std::string("~").append(name, length);
#endif
    return name;
}

// Writes the file under a name claimed for it; a file not written whole is removed.
template <typename write>
bool save_screenshot(screenshot_outcome* outcome, write write_file)
{
    int failure = 0;
    std::string reason;
    const std::string name = claim_screenshot_name(&failure, &reason);
    bool written = !name.empty() && write_file(name.c_str(), &failure);
    if (!name.empty() && !written)
        std::remove(name.c_str());
    if (outcome) {
        outcome->written = written;
        if (written)
            outcome->text = "screenshot saved as " + shown_name(name);
        else if (!reason.empty())
            outcome->text = "screenshot not saved: " + reason;
        else if (name.empty() && failure == EEXIST)
            outcome->text = "screenshot not saved: quobind-001.png to quobind-999.png all exist";
        else
            outcome->text = std::string("screenshot not saved: ") + (failure ? std::strerror(failure) : "cannot write it");
    }
    return written;
}

}  // namespace

void set_screenshot_folder(const std::string& name) { folder = name; }

bool write_screenshot_as_seen(const shown_picture& shown, int w, int h, screenshot_outcome* outcome)
{
    const vga_view& view = shown.frame;
    if (view.mode == vga_mode::text || view.width == 0)
        return false;
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    if (picture.w < smallest_picture_width) {
        // The window's layout at a picture of 960x720: its frame is the whole canvas.
        w = smallest_picture_width + 2 * (smallest_picture_width / 64);
        h = smallest_picture_width * 3 / 4 + 2 * (smallest_picture_width / 64);
        fit_screen(w, h, &picture, &frame);
    }
    std::vector<uint32_t> canvas(static_cast<size_t>(w) * h);
    compose_plan plan;
    draw_shown(shown, colour_map{}, plan, reinterpret_cast<uint8_t*>(canvas.data()), w, h, w * 4);
    std::vector<uint32_t> seen(static_cast<size_t>(frame.w) * frame.h);
    for (int y = 0; y < frame.h; ++y)
        for (int x = 0; x < frame.w; ++x)
            seen[static_cast<size_t>(y) * frame.w + x] = canvas[static_cast<size_t>(frame.y + y) * w + frame.x + x];
    return save_screenshot(outcome, [&](const char* name, int* failure) {
        return write_rgb_png(name, frame.w, frame.h, seen.data(), failure);
    });
}

bool write_screenshot_raw(const vga_view& view, screenshot_outcome* outcome)
{
    if (view.mode == vga_mode::text || view.width == 0)
        return false;
    return save_screenshot(outcome, [&](const char* name, int* failure) { return write_screen_png(name, view, failure); });
}
