#include "pc.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* create_private_file(const char* name)
{
    // O_NOFOLLOW: a symbolic link at the name is a failed open, never a redirected write.
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    // A file left by an earlier run may have wider permissions; narrow them.
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "wb");
    if (!file)
        close(fd);
    return file;
}

void delete_private_file(const char* name) { std::remove(name); }
