// The picture parts' heaviest frames: the morph step and the two blur passes, each beside the
// floor every frame pays, copying 64,000 bytes to the screen. None of them allocates.
#include "core/display.h"
#include "core/types.h"
#include "parts/final_blur.h"
#include "parts/picture_morph.h"
#include "platform/machine.h"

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

}  // namespace
