// What a POSIX system says of this process (CPU time, peak memory), for a run's figures.

#include "platform/host/process_usage.h"

#include <sys/resource.h>

process_usage read_process_usage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return {cpu, static_cast<double>(usage.ru_maxrss) / 1024.0};  // ru_maxrss is in KiB
}
