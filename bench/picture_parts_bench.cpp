// The frame of every picture part, beside the floor every frame pays, copying 64,000 bytes
// to the screen: the fade step that the title, the logo slide, the caption, the roll-down and
// the morph spend their fades in, the logo's light spot, the smear, the dissolve, the flash,
// the roll-down, the morph step, the two blur passes and the credits' scroll step. None of
// them allocates.
#include "core/blit.h"
#include "core/display.h"
#include "core/kernels.h"
#include "core/types.h"
#include "parts/credits_scroller.h"
#include "parts/final_blur.h"
#include "parts/picture_morph.h"
#include "parts/random_dissolve.h"
#include "platform/machine/machine.h"

#include <cstring>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<uint8_t> patterned_frame(uint32_t seed)
{
    std::vector<uint8_t> frame(frame_allocation);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>((i + seed) * 2654435761u >> 24);
    return frame;
}

void frame_copy_floor(benchmark::State& state)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    const std::vector<uint8_t> frame = patterned_frame(1);
    for (auto _ : state) {
        show_frame(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(frame_copy_floor);

// Alternating targets keep every byte moving, as in the middle of a stage.
void morph_frame(benchmark::State& state)
{
    std::vector<uint8_t> display = patterned_frame(1);
    const std::vector<uint8_t> targets[2] = {patterned_frame(2), patterned_frame(3)};
    int t = 0;
    for (auto _ : state) {
        step_toward_picture(display.data(), targets[t].data());
        t ^= 1;
        benchmark::DoNotOptimize(display.data());
    }
}
BENCHMARK(morph_frame);

void blur_pass(benchmark::State& state, void (*pass)(uint8_t*))
{
    const std::vector<uint8_t> start = patterned_frame(1);
    std::vector<uint8_t> frame = start;
    int passes = 0;
    for (auto _ : state) {
        // A few passes smooth the buffer out; start again so the data stays like a picture's.
        if (++passes == 32) {
            state.PauseTiming();
            frame = start;
            passes = 0;
            state.ResumeTiming();
        }
        pass(frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK_CAPTURE(blur_pass, downward_blur, blur_downward);
BENCHMARK_CAPTURE(blur_pass, final_blur, blur_in_place);

void start_screen()
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
}

// One step of a fade: every component a unit nearer its goal, then all 256 entries programmed.
void fade_step(benchmark::State& state)
{
    start_screen();
    picture pic{};
    for (int i = 0; i < 768; ++i)
        pic.palette[i] = static_cast<uint8_t>(i % 64);
    for (auto _ : state) {
        for (uint8_t& c : pic.palette)
            c = c != 0 ? static_cast<uint8_t>(c - 1) : 63;
        set_picture_palette(pic);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fade_step);

// The logo slide: the light spot added, the frame shown, the spot taken away again.
void logo_slide_frame(benchmark::State& state)
{
    start_screen();
    std::vector<uint8_t> logo = patterned_frame(1);
    int x = 0;
    for (auto _ : state) {
        blit_add(0, 0, 79, 79, x, 88, logo.data(), logo.data());
        show_frame(logo.data());
        blit_sub(0, 0, 79, 79, x, 88, logo.data(), logo.data());
        x = x < 270 ? x + 2 : 0;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(logo_slide_frame);

// The smear: the caption stamped where it is not 0, one rise-and-average pass, the frame shown.
void picture_smear_frame(benchmark::State& state)
{
    start_screen();
    std::vector<uint8_t> work = patterned_frame(1), caption(frame_allocation, 0);
    std::memset(caption.data() + 120 * 320, 200, 40 * 320);
    for (auto _ : state) {
        blit_transparent(0, 0, 319, 199, 0, 0, caption.data(), work.data());
        rise_and_average(work.data());
        show_frame(work.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(picture_smear_frame);

// The dissolve: 524,288 random pixels over 96 retraces; the figure is for one retrace's share.
void random_dissolve_frame(benchmark::State& state)
{
    start_screen();
    const std::vector<uint8_t> picture_pixels = patterned_frame(1);
    std::vector<uint8_t> screen(frame_allocation, 0);
    for (auto _ : state) {
        dissolve_in(picture_pixels.data(), screen.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_retrace"] =
        benchmark::Counter(96, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(random_dissolve_frame)->Unit(benchmark::kMillisecond);

// The flash: entries 0 and 255 programmed anew.
void flashing_picture_frame(benchmark::State& state)
{
    start_screen();
    const uint8_t white[3] = {63, 63, 63}, black[3] = {0, 0, 0};
    int c = 0;
    for (auto _ : state) {
        c = (c + 1) % 7;
        set_dac_entry(255, c >= 4 ? white : black);
        set_dac_entry(0, c >= 4 ? black : white);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(flashing_picture_frame);

// The roll-down at its longest strip: 198 rows placed, the frame shown.
void roll_down_reveal_frame(benchmark::State& state)
{
    start_screen();
    const std::vector<uint8_t> reveal = patterned_frame(1);
    std::vector<uint8_t> display(frame_allocation, 0);
    for (auto _ : state) {
        std::memcpy(display.data(), reveal.data() + 320, 198 * 320);
        show_frame(display.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(roll_down_reveal_frame);

// The credits: one scroll step (the line of text drawn every 18th step is not in it).
void credits_scroll_step(benchmark::State& state)
{
    start_screen();
    std::vector<uint8_t> buffer = patterned_frame(1);
    for (auto _ : state) {
        scroll_step(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(credits_scroll_step);

}  // namespace
