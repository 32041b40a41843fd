// The real-time show's record of what ran when (DEMO_LOG), for tests and for looking into a run.

#include "window_log.h"

#include "platform/picture/screen_hash.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

FILE* log_file = nullptr;

}  // namespace

bool open_window_log()
{
    const char* path = std::getenv("DEMO_LOG");
    if (!log_file && path && path[0])
        log_file = std::fopen(path, "w");
    return log_file != nullptr;
}

void write_window_log(const char* fields)
{
    if (!log_file)
        return;
    // Flushed line by line: a test reads the record while the show runs.
    std::fprintf(log_file, "{%s}\n", fields);
    std::fflush(log_file);
}

void log_window_drawn(int64_t n, const vga_view& view)
{
    if (!log_file)
        return;
    // The system's steady clock (CLOCK_MONOTONIC on Linux) as the present returned, for lining
    // the pictures up with a recording of what was heard, stamped by the same clock.
    const int64_t presented = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch()).count();
    char fields[128];
    std::snprintf(fields, sizeof fields,
                  "\"event\":\"drawn\",\"frame\":%" PRId64 ",\"hash\":\"%016" PRIx64 "\",\"presented_ns\":%" PRId64, n,
                  hash_screen(view), presented);
    write_window_log(fields);
}

void close_window_log()
{
    if (log_file)
        std::fclose(log_file);
    // A second close then does nothing, and open_window_log can open a file again.
    log_file = nullptr;
}
