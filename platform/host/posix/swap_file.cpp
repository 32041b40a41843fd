#include "platform/machine/pc.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct held_file {
    int fd = -1;
    std::string name;
};

held_file swap;

// True when `name` is, right now, the very file open at `fd`.
bool name_refers_to(const char* name, int fd)
{
    struct stat at_name {}, open_file {};
    return lstat(name, &at_name) == 0 && fstat(fd, &open_file) == 0 && at_name.st_dev == open_file.st_dev &&
           at_name.st_ino == open_file.st_ino;
}

// A regular file of the user's own with one link: nothing else may be written through.
bool is_own_plain_file(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

// Opens and locks the file at `name` without changing it; -1 when it is not ours to use.
int open_and_lock(const char* name)
{
    // Neither O_TRUNC (the checks come first) nor a wait: O_NONBLOCK makes a FIFO fail or
    // return at once, and LOCK_NB makes a file held by another run fail.
    const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    // flock's lock belongs to this open file, so the decoders' opens and closes of the same
    // file by name leave it in place (a record lock of fcntl would go with their close).
    const bool usable = is_own_plain_file(fd) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        fcntl(fd, F_SETFL, 0) == 0;
    // A run that ended between the open and the lock has removed the file it held: the name
    // must still refer to the file just locked, or it is no longer the swap file.
    if (!usable || !name_refers_to(name, fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool hold(const char* name)
{
    if (swap.fd >= 0 && swap.name == name && name_refers_to(name, swap.fd))
        return true;
    if (swap.fd >= 0)
        close(swap.fd);  // removed or replaced meanwhile: what is at the name now is not ours
    swap = held_file{};
    // A second try for the case above: the file just opened was removed before its lock.
    for (int attempt = 0; attempt < 2 && swap.fd < 0; ++attempt)
        swap.fd = open_and_lock(name);
    if (swap.fd < 0)
        return false;
    swap.name = name;
    return true;
}

}  // namespace

FILE* rewrite_swap_file(const char* name)
{
    if (!hold(name))
        return nullptr;
    // A file left by an earlier run may have wider permissions; narrow them.
    if (ftruncate(swap.fd, 0) != 0 || lseek(swap.fd, 0, SEEK_SET) != 0 || fchmod(swap.fd, S_IRUSR | S_IWUSR) != 0)
        return nullptr;
    // The stream writes through a second descriptor of the same open file: closing it keeps
    // the file open and locked.
    const int writer = fcntl(swap.fd, F_DUPFD_CLOEXEC, 0);
    if (writer < 0)
        return nullptr;
    FILE* file = fdopen(writer, "wb");
    if (!file)
        close(writer);
    return file;
}

void remove_swap_file()
{
    if (swap.fd < 0)
        return;
    // Removed while still locked, so that no other run can take this file between the two.
    if (name_refers_to(swap.name.c_str(), swap.fd))
        unlink(swap.name.c_str());
    close(swap.fd);
    swap = held_file{};
}
