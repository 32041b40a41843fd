// The swap file on POSIX systems: the one scratch file every resource passes through.

#include "platform/host/swap_file.h"

#include <cerrno>
#include <cstring>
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
// Why the last rewrite_swap_file failed; empty when it did not.
const char* open_failure = "";

// Returns -1 with the system's reason for the call that just failed.
int failed_with_errno()
{
    open_failure = std::strerror(errno ? errno : EIO);
    return -1;
}

int failed_because(const char* reason)
{
    open_failure = reason;
    return -1;
}

// True when `name` is, right now, the very file open at `fd`.
bool name_refers_to(const char* name, int fd)
{
    struct stat at_name {}, open_file {};
    return lstat(name, &at_name) == 0 && fstat(fd, &open_file) == 0 && at_name.st_dev == open_file.st_dev &&
           at_name.st_ino == open_file.st_ino;
}

// Why the open file is not a regular file of the user's own with one link, through which
// nothing else may be written; null when it is one.
const char* why_not_own_plain_file(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "Is not a plain file";
    if (st.st_uid != geteuid())
        return "Is owned by another user";
    if (st.st_nlink != 1)
        return "Is a second name of another file (a hard link)";
    return nullptr;
}

// What a failed open says of the name: with O_NOFOLLOW a symbolic link fails with ELOOP, and
// with O_NONBLOCK a FIFO nobody reads with ENXIO.
int failed_open()
{
    if (errno == ELOOP)
        return failed_because("Is a symbolic link");
    if (errno == ENXIO)
        return failed_because("Is not a plain file");
    return failed_with_errno();
}

// Takes the lock; another run that holds the file keeps it.
int failed_lock()
{
    if (errno == EWOULDBLOCK)
        return failed_because("Is in use by another run of the show");
    return failed_with_errno();
}

// Opens and locks the file at `name` without changing it; -1 when it is not ours to use,
// with the reason in open_failure.
int open_and_lock(const char* name)
{
    // Neither O_TRUNC (the checks come first) nor a wait: O_NONBLOCK makes a FIFO fail or
    // return at once, and LOCK_NB makes a file held by another run fail.
    const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return failed_open();
    // flock's lock belongs to this open file, so the decoders' opens and closes of the same
    // file by name leave it in place (a record lock of fcntl would go with their close).
    int result = fd;
    if (const char* reason = why_not_own_plain_file(fd))
        result = failed_because(reason);
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        result = failed_lock();
    else if (fcntl(fd, F_SETFL, 0) != 0)
        result = failed_with_errno();
    // A run that ended between the open and the lock has removed the file it held: the name
    // must still refer to the file just locked, or it is no longer the swap file.
    else if (!name_refers_to(name, fd))
        result = failed_because("Was removed while it was opened");
    if (result < 0)
        close(fd);
    return result;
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
    open_failure = "";
    if (!hold(name))
        return nullptr;
    // A file left by an earlier run may have wider permissions; narrow them.
    if (ftruncate(swap.fd, 0) != 0 || lseek(swap.fd, 0, SEEK_SET) != 0 || fchmod(swap.fd, S_IRUSR | S_IWUSR) != 0) {
        failed_with_errno();
        return nullptr;
    }
    // The stream writes through a second descriptor of the same open file: closing it keeps
    // the file open and locked.
    const int writer = fcntl(swap.fd, F_DUPFD_CLOEXEC, 0);
    if (writer < 0) {
        failed_with_errno();
        return nullptr;
    }
    FILE* file = fdopen(writer, "wb");
    if (!file) {
        failed_with_errno();
        close(writer);
    }
    return file;
}

const char* swap_file_failure()
{
    if (open_failure[0])
        return open_failure;
    return std::strerror(errno ? errno : EIO);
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
