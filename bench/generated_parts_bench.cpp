// The frame cost of each generated part, the drawing one frame of its loop does, beside the
// floor of copying one frame to the screen. Every benchmark also counts the allocations its
// frames make, which must stay 0.
#include "core/display.h"
#include "core/kernels.h"
#include "core/types.h"
#include "parts/banded_plasma_wipe.h"
#include "parts/blob_trail_zoom.h"
#include "parts/double_mosaic_plasma.h"
#include "parts/mosaic_plasma.h"
#include "parts/plasma_bouncing_sprite.h"
#include "parts/plasma_orbit_trails.h"
#include "parts/spark_fire.h"
#include "platform/machine/machine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Counts every allocation of the program. glibc lets a program replace malloc by defining it;
// elsewhere only operator new is counted.
namespace {
// The atomic is constant-initialised, so the count is valid even for allocations made while other
// static objects are still being constructed.
std::atomic<long> allocations{0};
}

#ifdef __GLIBC__
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
// Forwarding to glibc's own entry point avoids calling this function again. The default operator
// new gets its memory from malloc, so C++ containers are counted here too. Relaxed order is enough
// because only the total matters and no other data is published through it.
void* malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Each call counts as one, whether the block moves or is resized in place, so a growing buffer
// shows up even if its address stays the same.
void* realloc(void* p, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#else
// The default array form forwards to this one, so new[] is counted as well.
void* operator new(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from std::malloc, so it has to go back through
// std::free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#endif

namespace {

// Frame buffers and tables made before timing starts.
struct frames {
    std::vector<uint8_t> a = std::vector<uint8_t>(frame_allocation);
    std::vector<uint8_t> b = std::vector<uint8_t>(frame_allocation);
    std::vector<uint8_t> picture = std::vector<uint8_t>(frame_allocation);
    uint8_t wave2[256];
    uint8_t wave4[256];
    frames()
    {
        build_wave_table(wave2, 2);
        build_wave_table(wave4, 4);
        // A disc of shaded values in the top-left corner, as the ball pictures have.
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 49; ++x)
                if ((x - 24) * (x - 24) + (y - 24) * (y - 24) < 24 * 24)
                    picture[y * 320 + x] = static_cast<uint8_t>(56 + x / 7);
    }
};

// Runs the frames and reports the allocations they made, per frame.
template <typename frame_work>
void run_frames(benchmark::State& state, frame_work work)
{
    // Taken after the caller has built its buffers, so only what happens from here on is charged
    // to the frames.
    const long before = allocations.load();
    for (auto _ : state) {
        work();
        // Makes the compiler treat the drawn bytes as read, so it cannot drop stores whose result
        // is never used.
        benchmark::ClobberMemory();
    }
    // kAvgIterations divides the difference by the iteration count: 2,000 allocations over 1,000
    // frames are reported as 2.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void frame_copy_floor(benchmark::State& state)
{
    // Starting the machine and setting the mode here keeps both out of the timed loop and out of
    // the allocation count.
    machine_start_virtual(nullptr);
    set_video_mode(1);
    frames f;
    run_frames(state, [&] { show_frame(f.a.data()); });
}
BENCHMARK(frame_copy_floor);

void mosaic_plasma_frame(benchmark::State& state)
{
    frames f;
    plasma_phases phases;
    const uint8_t size = static_cast<uint8_t>(state.range(0));
    run_frames(state, [&] { draw_mosaic_plasma(f.a.data(), f.b.data(), phases, size, f.wave2); });
}
BENCHMARK(mosaic_plasma_frame)->Arg(1)->Arg(2)->Arg(3)->Arg(32);

void mosaic_alone(benchmark::State& state)
{
    frames f;
    const uint8_t size = static_cast<uint8_t>(state.range(0));
    // No plasma is drawn first, so both buffers start as zeros. The sizes match those of
    // mosaic_plasma_frame, which lets the two results be compared size by size.
    run_frames(state, [&] { mosaic(f.a.data(), f.b.data(), size); });
}
BENCHMARK(mosaic_alone)->Arg(1)->Arg(2)->Arg(3)->Arg(32);

void spark_fire_frame(benchmark::State& state)
{
    frames f;
    run_frames(state, [&] { draw_spark_fire(f.a.data()); });
}
BENCHMARK(spark_fire_frame);

void plasma_bouncing_sprite_frame(benchmark::State& state)
{
    frames f;
    plasma_phases phases;
    uint32_t x = 6;
    run_frames(state, [&] {
        draw_plasma_with_ball(f.a.data(), phases, f.wave2, f.picture.data(), x, 100);
        // x runs 6, 10, ... 270 and then returns to 6, a cycle of 67 frames, so the timing
        // averages over many horizontal positions.
        x = x < 270 ? x + 4 : 6;
    });
}
BENCHMARK(plasma_bouncing_sprite_frame);

void plasma_orbit_trails_frame(benchmark::State& state)
{
    frames f;
    std::vector<uint8_t> trail_buffers[4];
    uint8_t* trails[4];
    for (int i = 0; i < 4; ++i) {
        trail_buffers[i].assign(frame_allocation, 0);
        // These raw pointers stay valid because the vectors are not resized after this point.
        trails[i] = trail_buffers[i].data();
    }
    orbit_state orbit;
    run_frames(state, [&] { draw_orbit_trails(f.a.data(), trails, orbit, f.wave4, f.picture.data()); });
}
BENCHMARK(plasma_orbit_trails_frame);

void banded_plasma_wipe_frame(benchmark::State& state)
{
    machine_start_virtual(nullptr);
    set_video_mode(1);
    frames f;
    plasma_phases phases;
    int pulse = 0;
    run_frames(state, [&] {
        // The last argument is fixed at 199, so every iteration measures the same setting instead
        // of a sweep.
        draw_banded_wipe(f.a.data(), f.b.data(), f.picture.data(), phases, f.wave2, 199);
        pulse_reds(pulse);
    });
}
BENCHMARK(banded_plasma_wipe_frame);

void double_mosaic_plasma_frame(benchmark::State& state)
{
    frames f;
    plasma_phases phases;
    run_frames(state, [&] { draw_double_mosaic(f.a.data(), f.b.data(), phases, f.wave2); });
}
BENCHMARK(double_mosaic_plasma_frame);

void blob_trail_zoom_step(benchmark::State& state)
{
    frames f;
    float angle = 0.0f;
    run_frames(state, [&] {
        draw_blob_trail(f.a.data(), f.b.data(), angle);
        // Feeds the result back as the next step's input. This copy is part of the measured time.
        std::memcpy(f.a.data(), f.b.data(), frame_pixels);
    });
}
BENCHMARK(blob_trail_zoom_step);

}  // namespace
