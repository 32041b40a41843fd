// The video stream: the screen as the window shows it, scaled, at the 320x200 mode's rate.

#include "video_stream.h"

#include "capture_files.h"
#include "video_formats.h"

#include <cerrno>

namespace {

// Video frame k is the picture in force at start + k periods of the 320x200 mode.
clock_time video_frame_time(const video_stream& v, int64_t k) { return v.start + vga_clocks_to_ns(k * vga_clocks_320x200); }

void start_video(video_stream& v, clock_time shown_from)
{
    const int w = v.width, h = v.height;
    v.started = true;
    v.start = shown_from;
    // Around the border: black.
    v.pixels.assign(static_cast<size_t>(w) * h, v.yuv420p ? yuv_colour(0) : 0);
    if (v.yuv420p) {
        v.yuv.resize(static_cast<size_t>(w) * h * 3 / 2);
        split_yuv420p(v.pixels.data(), w, h, 0, h, v.yuv.data());
    }
}

}  // namespace

void open_video(video_stream& video, const std::string& path, int w, int h, bool yuv420p, bool gentle)
{
    video.gentle = gentle;
    video.path = path;
    video.width = w;
    video.height = h;
    video.yuv420p = yuv420p;
    video.file = open_capture_file(path);
}

namespace {

// The stream's bytes of the frame in v.pixels, whose rows in `band` were drawn anew.
const uint8_t* frame_bytes(video_stream& v, const drawn_rows& band, size_t* size)
{
    if (v.yuv420p) {
        // Only the rows drawn anew need splitting into planes: the rest are as they were.
        split_yuv420p(v.pixels.data(), v.width, v.height, band.first, band.count, v.yuv.data());
        *size = v.yuv.size();
        return v.yuv.data();
    }
    *size = v.pixels.size() * 4;
    return pack_bgr0(v.pixels.data(), v.pixels.size(), v.bytes);
}

void write_frame(video_stream& v, const drawn_rows& band)
{
    size_t size = 0;
    const uint8_t* bytes = frame_bytes(v, band, &size);
    if (std::fwrite(bytes, 1, size, v.file) != size)
        fail_capture_file(v.path, errno);
}

// The gentle mode presents each video frame at its own time: the softening follows the time
// the pictures are on the screen, not the show's frames.
void write_gentle_frames(video_stream& v, const vga_view& view, clock_time shown_until)
{
    uint32_t colours[256];
    make_screen_colours(view, colours);
    const size_t count = static_cast<size_t>(view.width) * view.height;
    v.target.resize(count);
    for (size_t i = 0; i < count; ++i)
        v.target[i] = colours[view.pixels[i]];
    v.source.resize(count);
    const uint32_t border = v.yuv420p ? yuv_colour(colours[view.border]) : colours[view.border];
    for (; video_frame_time(v, v.next) < shown_until; ++v.next) {
        bool changed = false;
        const uint32_t* soft =
            soften_picture(v.softened, v.target.data(), view.width, view.height, video_frame_time(v, v.next), &changed);
        for (size_t i = 0; i < count; ++i)
            v.source[i] = v.yuv420p ? yuv_colour(soft[i]) : soft[i];
        const screen_source source{reinterpret_cast<const uint8_t*>(v.source.data()), nullptr, view.width, view.height,
                                   border};
        write_frame(v, render_source(source, v.plan, reinterpret_cast<uint8_t*>(v.pixels.data()), v.width, v.height,
                                     v.width * 4));
    }
}

}  // namespace

void write_video_frames(video_stream& v, const vga_view& view, clock_time shown_from, clock_time shown_until)
{
    const int w = v.width, h = v.height;
    if (!v.started)
        start_video(v, shown_from);
    if (video_frame_time(v, v.next) >= shown_until)
        return;
    if (v.gentle) {
        write_gentle_frames(v, view, shown_until);
        return;
    }
    uint32_t colours[256];
    make_screen_colours(view, colours);
    if (v.yuv420p)
        for (uint32_t& colour : colours)
            colour = yuv_colour(colour);
    const drawn_rows band = render_screen(view, v.plan, colours, reinterpret_cast<uint8_t*>(v.pixels.data()), w, h, w * 4);
    size_t size = 0;
    const uint8_t* bytes = frame_bytes(v, band, &size);
    for (; video_frame_time(v, v.next) < shown_until; ++v.next)
        if (std::fwrite(bytes, 1, size, v.file) != size)
            fail_capture_file(v.path, errno);
}

void close_video(video_stream& video) { close_capture_file(video.file, video.path); }
