// The floor every part's frame is measured against: copying one 64,000-byte frame to the
// screen, and the shared kernels the parts build on.
#include "core/display.h"
#include "core/kernels.h"
#include "core/part_frame.h"
#include "core/types.h"
#include "platform/machine/machine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void frame_copy(benchmark::State& state)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    std::vector<uint8_t> frame(frame_allocation, 7);
    for (auto _ : state) {
        show_frame(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(frame_copy);

void four_wave_plasma(benchmark::State& state)
{
    std::vector<uint8_t> frame(frame_allocation);
    uint8_t wave[256];
    build_wave_table(wave, 2);
    plasma_phases phases;
    for (auto _ : state) {
        draw_plasma(frame.data(), phases, 3, 4, 0x7F, wave);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(four_wave_plasma);

void rise_and_average_pass(benchmark::State& state)
{
    std::vector<uint8_t> frame(frame_allocation);
    for (int i = 0; i < frame_pixels; ++i)
        frame[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state) {
        rise_and_average(frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(rise_and_average_pass);

}  // namespace
