// A library's own messages kept out of the terminal, on POSIX systems.

#include "platform/host/quiet_errors.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Points descriptor 2 at /dev/null and returns a duplicate of the old one as the token, which
// end_quiet_errors puts back and closes; a failed step closes what was opened.
int begin_quiet_errors()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (saved >= 0)
            close(saved);
        if (null >= 0)
            close(null);
        return -1;
    }
    close(null);
    return saved;
}

void end_quiet_errors(int token)
{
    if (token < 0)
        return;
    // Text still buffered goes to /dev/null too, before the old stream is back.
    std::fflush(stderr);
    dup2(token, STDERR_FILENO);
    close(token);
}
