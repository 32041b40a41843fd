// The standard descriptors a program may be started without, opened on /dev/null on POSIX systems.

#include "platform/host/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void open_closed_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is this one, as the ones below it are open by now.
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

bool standard_error_is_terminal() { return isatty(2) != 0; }
