#include "window_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE* log_file = nullptr;
bool looked = false;

}  // namespace

void window_log(const char* fields)
{
    if (!looked) {
        looked = true;
        const char* path = std::getenv("DEMO_LOG");
        if (path && path[0] && !(log_file = std::fopen(path, "w")))
            std::fprintf(stderr, "Cannot write the log %s: %s\n", path, std::strerror(errno));
    }
    if (!log_file)
        return;
    // Whole lines at once: the log is read while the show runs, and kept however it ends.
    std::fprintf(log_file, "{%s}\n", fields);
    std::fflush(log_file);
}
