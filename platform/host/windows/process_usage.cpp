// What Windows says of this process (CPU time, peak memory), for a run's figures.

#include "platform/host/process_usage.h"

#include <windows.h>

#include <psapi.h>

#include <cstdint>

namespace {

double seconds(const FILETIME& t)  // in units of 100 ns
{
    // The 32-bit halves make one count: high 1 and low 0 are 4294967296 units, about 429.5
    // seconds.
    return static_cast<double>(static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
}

}  // namespace

process_usage read_process_usage()
{
    process_usage usage{};
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        usage.cpu_seconds = seconds(kernel) + seconds(user);
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        usage.peak_megabytes = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    return usage;
}
