// The video stream: the screen as the window shows it, scaled to the stream's size, at the
// 320x200 mode's rate (capture_video_rate, capture.h) from the first frame in a graphics mode
// on. Each frame is written as often as video frames fall within the time it is shown.
// Internal to the capture output.
#pragma once

#include "platform/machine/clock.h"
#include "platform/machine/vga_view.h"
#include "platform/picture/gentle.h"
#include "platform/picture/scale.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct video_stream {
    FILE* file = nullptr;
    std::string path;
    int width = 0, height = 0;
    bool yuv420p = false;          // planar YUV 4:2:0 in place of bgr0
    bool started = false;
    clock_time start = 0;          // the first graphics frame's retrace
    int64_t next = 0;              // the next video frame to write
    scale_plan plan;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> yuv;      // the frame in YUV 4:2:0, when the stream carries that
    bool gentle = false;           // the pictures as the gentle mode presents them
    gentle_state softened;
    std::vector<uint32_t> target;  // the frame through its colours, for the gentle mode
    std::vector<uint32_t> source;  // the softened frame in the stream's colours
};

// Opens the stream at `path` for frames of w x h pixels, softened by the gentle mode when asked.
void open_video(video_stream& video, const std::string& path, int w, int h, bool yuv420p, bool gentle);
// The picture `view`, shown from `shown_from` until `shown_until`.
void write_video_frames(video_stream& video, const vga_view& view, clock_time shown_from, clock_time shown_until);
void close_video(video_stream& video);
