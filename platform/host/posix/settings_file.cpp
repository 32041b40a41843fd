// A user's settings file on POSIX systems: open, fstat, mkdir, and a rename over the old file.

#include "platform/host/settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An errno of 0 would be worded as a success, so EIO stands in for it and a failure always has a
// reason.
std::string reason_of(int error) { return std::strerror(error ? error : EIO); }

// Writes all of `text`, through short writes and interruptions; the reason, or empty.
std::string write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so it counts as a full disk; trying again could
        // loop forever.
        if (n <= 0)
            return reason_of(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    return "";
}

// A new file beside `path` that nobody else has: its name in *name, its descriptor, or -1
// with the reason.
int create_temporary_beside(const std::filesystem::path& path, std::string* name, std::string* reason)
{
    // Process number, nanoseconds in hex and attempt make the name: process 812, 255 ns and
    // attempt 0 add ".812.ff0.new" to the path.
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld.%lx%d.new", static_cast<long>(getpid()),
                      static_cast<unsigned long>(now.tv_nsec), attempt);
        *name = path.string() + suffix;
        // O_EXCL with O_CREAT fails on any name that is there, a link included; O_NOFOLLOW says so too.
        const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
        // Only a taken name is worth another attempt; any other error ends the search at once.
        if (errno != EEXIST) {
            *reason = reason_of(errno);
            return -1;
        }
    }
    *reason = reason_of(EEXIST);
    return -1;
}

// The rename reaches the disk with the folder's entry.
void sync_folder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which means the current folder. A failure here is
    // not reported, since the new file is already in place.
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

settings_read_result read_settings_file(const std::filesystem::path& path)
{
    settings_read_result result;
    // O_NONBLOCK: a FIFO opens at once, and is then refused unread.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // With no file at the path, or a plain file where a folder should be, the outcome stays
        // `absent` and the reason empty.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.outcome = settings_read_outcome::unreadable;
            result.reason = reason_of(errno);
        }
        return result;
    }
    struct stat st {};
    // Asked of the descriptor, not the name, so the type and size are those of the file read below
    // even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        result.outcome = settings_read_outcome::unreadable;
        result.reason = reason_of(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.outcome = settings_read_outcome::refused;
        result.reason = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > settings_file_max_size) {
        result.outcome = settings_read_outcome::refused;
        result.reason = "it is larger than 64 KiB";
    } else {
        result.outcome = settings_read_outcome::read;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.outcome = settings_read_outcome::unreadable;
                result.reason = reason_of(errno);
                break;
            }
            if (n == 0)
                break;
            result.text.append(buffer, static_cast<size_t>(n));
            // Checked after each piece, so the text never grows past 65536 + 4096 bytes; exactly
            // 65536 is still accepted.
            if (result.text.size() > settings_file_max_size) {  // it grew while being read
                result.outcome = settings_read_outcome::refused;
                result.reason = "it is larger than 64 KiB";
                break;
            }
        }
    }
    close(fd);
    // Part of a file may have been gathered before a failure; callers get text only with the
    // outcome `read`.
    if (result.outcome != settings_read_outcome::read)
        result.text.clear();
    return result;
}

std::string make_user_folders(const std::filesystem::path& folder)
{
    if (folder.empty() || mkdir(folder.c_str(), 0700) == 0)
        return "";
    int error = errno;
    // Climbs only when a folder above is missing. For /home/u/.config/quobind without .config, the
    // first mkdir fails with ENOENT, the inner call makes .config, and the second mkdir succeeds.
    // The root has no relative path, which ends the climb.
    if (error == ENOENT && folder.has_relative_path() && folder.parent_path() != folder) {
        const std::string above = make_user_folders(folder.parent_path());
        if (!above.empty())
            return above;
        if (mkdir(folder.c_str(), 0700) == 0)
            return "";
        error = errno;
    }
    struct stat st {};
    // EEXIST also comes from a plain file at the name, so only a folder, or a link to one, counts
    // as success.
    if (error == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "";
    return reason_of(error);
}

std::string write_settings_file(const std::filesystem::path& path, const std::string& text)
{
    std::string reason = make_user_folders(path.parent_path());
    if (!reason.empty())
        return reason;
    std::string temporary;
    const int fd = create_temporary_beside(path, &temporary, &reason);
    if (fd < 0)
        return reason;
    reason = write_all(fd, text);
    // Synced before the rename, so that after a crash the name does not lead to a file whose
    // contents never reached the disk.
    if (reason.empty() && fsync(fd) != 0)
        reason = reason_of(errno);
    // Closed whatever happened before, but the first failure's reason is the one kept. A failed
    // close also stops the rename, as it can report a late write error.
    if (close(fd) != 0 && reason.empty())
        reason = reason_of(errno);
    if (reason.empty() && rename(temporary.c_str(), path.c_str()) != 0)
        reason = reason_of(errno);
    // Up to here the old file is untouched, so dropping the temporary one undoes the attempt,
    // apart from any folders made.
    if (!reason.empty()) {
        unlink(temporary.c_str());
        return reason;
    }
    sync_folder(path.parent_path());
    return "";
}
