// What presenting a frame costs: the smooth scale of the 320x200 screen to the window's
// 960x720 (a 921x690 picture inside its border), beside its floor, a nearest-neighbour scale
// that converts each source row once through the 256 colours and copies it to the rows it
// repeats in; and the video stream's frame in ffmpeg's bgr0 order, beside the floor of one
// memcpy of its bytes.
#include "platform/machine/vga_view.h"
#include "platform/outputs/capture/video_formats.h"
#include "platform/picture/compose.h"
#include "platform/picture/row_threads.h"
#include "platform/picture/scale.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int src_w = 320, src_h = 200, window_w = 960, window_h = 720;

struct screen_fixture {
    std::vector<uint8_t> pixels[2];
    uint8_t dac[768];
    uint32_t colours[256];
    std::vector<uint32_t> out = std::vector<uint32_t>(static_cast<size_t>(window_w) * window_h);
    screen_rect picture{}, frame{};
    screen_fixture()
    {
        for (int f = 0; f < 2; ++f) {
            pixels[f].resize(static_cast<size_t>(src_w) * src_h);
            for (size_t i = 0; i < pixels[f].size(); ++i)
                pixels[f][i] = static_cast<uint8_t>((i + f * 7) * 2654435761u >> 24);
        }
        for (int i = 0; i < 768; ++i)
            dac[i] = static_cast<uint8_t>(i * 13 % 64);
        make_screen_colours(view(0), colours);
        fit_screen(window_w, window_h, &picture, &frame);
    }
    vga_view view(int f) const
    {
        return vga_view{vga_mode::mode_320x200, src_w, src_h, pixels[f].data(), dac, 0xFF, 0};
    }
};

// The floor: nearest neighbour, each source row converted once, then copied to its repeats.
void nearest_row_floor(benchmark::State& state)
{
    screen_fixture s;
    std::vector<uint16_t> column(static_cast<size_t>(s.picture.w));
    for (int x = 0; x < s.picture.w; ++x)
        column[x] = static_cast<uint16_t>(x * src_w / s.picture.w);
    int f = 0;
    for (auto _ : state) {
        const uint8_t* pixels = s.pixels[f ^= 1].data();
        int y = 0;
        for (int sy = 0; sy < src_h; ++sy) {
            uint32_t* first = s.out.data() + static_cast<size_t>(s.picture.y + y) * window_w + s.picture.x;
            const uint8_t* src = pixels + sy * src_w;
            for (int x = 0; x < s.picture.w; ++x)
                first[x] = s.colours[src[column[x]]];
            for (++y; y < s.picture.h && y * src_h / s.picture.h == sy; ++y)
                std::memcpy(s.out.data() + static_cast<size_t>(s.picture.y + y) * window_w + s.picture.x, first,
                            static_cast<size_t>(s.picture.w) * 4);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(nearest_row_floor);

// The smooth scale of every row.
void smooth_scale(benchmark::State& state)
{
    screen_fixture s;
    scale_plan plan;
    plan_scale(plan, src_w, src_h, s.picture.w, s.picture.h);
    uint8_t* origin = reinterpret_cast<uint8_t*>(s.out.data() + static_cast<size_t>(s.picture.y) * window_w + s.picture.x);
    int f = 0;
    for (auto _ : state) {
        scale_indexed(plan, s.pixels[f ^= 1].data(), s.colours, origin, window_w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(smooth_scale);

// A whole window's frame as the window draws it: every row changed, only a few, or none.
void render_frame(benchmark::State& state)
{
    screen_fixture s;
    scale_plan plan;
    const int changed_rows = static_cast<int>(state.range(0));
    std::vector<uint8_t> pixels = s.pixels[0];
    vga_view view = s.view(0);
    view.pixels = pixels.data();
    uint8_t* out = reinterpret_cast<uint8_t*>(s.out.data());
    render_screen(view, plan, s.colours, out, window_w, window_h, window_w * 4);
    for (auto _ : state) {
        for (int y = 0; y < changed_rows; ++y)
            ++pixels[static_cast<size_t>(y * src_h / changed_rows) * src_w + 5];
        render_screen(view, plan, s.colours, out, window_w, window_h, window_w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(render_frame)->Arg(200)->Arg(10)->Arg(0);

// The same, every row changed, in a 1920x1440 window.
void render_large_frame(benchmark::State& state)
{
    screen_fixture s;
    scale_plan plan;
    constexpr int w = 1920, h = 1440;
    std::vector<uint32_t> big(static_cast<size_t>(w) * h);
    std::vector<uint8_t> pixels = s.pixels[0];
    vga_view view = s.view(0);
    view.pixels = pixels.data();
    uint8_t* out = reinterpret_cast<uint8_t*>(big.data());
    render_screen(view, plan, s.colours, out, w, h, w * 4);
    for (auto _ : state) {
        for (int y = 0; y < src_h; ++y)
            ++pixels[static_cast<size_t>(y) * src_w + 5];
        render_screen(view, plan, s.colours, out, w, h, w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(render_large_frame);

// The CRT look in the same 1920x1440 window, every frame drawn whole: the 320x200 mode, and
// the 640x480 title.
void crt_large_frame(benchmark::State& state)
{
    const int sw = static_cast<int>(state.range(0)), sh = sw == 640 ? 480 : 200;
    constexpr int w = 1920, h = 1440;
    std::vector<uint8_t> pixels(static_cast<size_t>(sw) * sh);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i % sw) / 3 ^ (i / sw));  // bands of colour, a texture
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i)
        dac[i] = static_cast<uint8_t>(i * 13 % 64);
    const vga_view view{sw == 640 ? vga_mode::mode_640x480 : vga_mode::mode_320x200, sw, sh, pixels.data(), dac, 0xFF, 0};
    std::vector<uint32_t> big(static_cast<size_t>(w) * h);
    compose_plan plan;
    const shown_picture shown{view, vga_view{}, 0, true};
    for (auto _ : state) {
        draw_shown(shown, colour_map{}, plan, reinterpret_cast<uint8_t*>(big.data()), w, h, w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(crt_large_frame)->Arg(320)->Arg(640);

// A 3840x2160 screen (a 2880x2160 picture) drawn whole, plain or with the CRT look, in one
// part or in several at once on the window's threads (the wall time: the parts run on other
// threads).
void uhd_frame(benchmark::State& state)
{
    const bool crt = state.range(0) != 0;
    const int parts = static_cast<int>(state.range(1));
    start_row_threads(most_row_parts);
    screen_fixture s;
    constexpr int w = 3840, h = 2160;
    std::vector<uint32_t> big(static_cast<size_t>(w) * h);
    std::vector<uint8_t> pixels = s.pixels[0];
    vga_view view = s.view(0);
    view.pixels = pixels.data();
    compose_plan plan;
    plan.scale.parts = plan.crt.parts = parts;
    shown_picture shown{view, vga_view{}, 0, crt};
    for (auto _ : state) {
        for (int y = 0; y < src_h; ++y)
            ++pixels[static_cast<size_t>(y) * src_w + 5];
        draw_shown(shown, colour_map{}, plan, reinterpret_cast<uint8_t*>(big.data()), w, h, w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(uhd_frame)->ArgNames({"crt", "parts"})->ArgsProduct({{0, 1}, {1, 2, 4}})->UseRealTime();

// The video stream's frame, beside the floor of copying its bytes once.
void video_bytes_floor(benchmark::State& state)
{
    screen_fixture s;
    std::vector<uint8_t> bytes(s.out.size() * 4);
    for (auto _ : state) {
        std::memcpy(bytes.data(), s.out.data(), bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(video_bytes_floor);

void video_bytes(benchmark::State& state)
{
    screen_fixture s;
    std::vector<uint8_t> scratch;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack_bgr0(s.out.data(), s.out.size(), scratch));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(video_bytes);

}  // namespace
