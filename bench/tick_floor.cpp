// The floor the silent output's timer thread is measured against: a thread that sleeps to
// each tick of the music (882 frames at 44,100 Hz, the show's tempo) and does nothing else.
//   tick_floor SECONDS
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto tick = std::chrono::nanoseconds(882LL * 1000000000 / 44100);
    const long ticks = static_cast<long>(seconds * 44100 / 882);
    std::thread timer([&] {
        const auto start = std::chrono::steady_clock::now();
        for (long n = 1; n <= ticks; ++n)
            std::this_thread::sleep_until(start + n * tick);
    });
    timer.join();
}
