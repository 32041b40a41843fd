// Screenshots as quobind-NNN.png with the first free number, never replacing a file.

#include "screenshot.h"

#include "png_file.h"
#include "scale.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int smallest_picture_width = 960;

// Claims the first free name by creating the file exclusively, so that no file is replaced
// even when two screenshots race for a number; empty when none is free, with the reason.
std::string claim_screenshot_name(int* failure)
{
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "quobind-%03d.png", n);
        // open's O_EXCL rather than fopen's "x", which Windows' C runtime does not know.
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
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

// Writes the file under a name claimed for it; a file not written whole is removed.
template <typename write>
bool save_screenshot(screenshot_outcome* outcome, write write_file)
{
    int failure = 0;
    const std::string name = claim_screenshot_name(&failure);
    bool written = !name.empty() && write_file(name.c_str(), &failure);
    if (!name.empty() && !written)
        std::remove(name.c_str());
    if (outcome) {
        outcome->written = written;
        if (written)
            outcome->text = "screenshot saved as " + name;
        else if (name.empty() && failure == EEXIST)
            outcome->text = "screenshot not saved: quobind-001.png to quobind-999.png all exist";
        else
            outcome->text = std::string("screenshot not saved: ") + (failure ? std::strerror(failure) : "cannot write it");
    }
    return written;
}

}  // namespace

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
