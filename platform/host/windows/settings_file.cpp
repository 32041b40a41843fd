// A user's settings file on Windows: the C runtime's exclusive create and _commit, and
// MoveFileEx over the old file.

#include "platform/host/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

std::string reason_of(int error) { return std::strerror(error ? error : EIO); }

// The system's words for a Windows error, without the closing period.
std::string words_of(DWORD error)
{
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    // System messages end in a period and a line break: "Access is denied.\r\n" becomes "Access is
    // denied". If no message is found, the buffer stays empty and the error's number is given
    // instead.
    std::string words = text;
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
        words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(error) : words;
}

std::string write_all(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // _write takes an unsigned count but returns an int, so the text goes in pieces of at most
        // 1 MiB; 2.5 MiB takes three calls when none falls short.
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(text.size() - done, 1 << 20));
        const int n = _write(fd, text.data() + done, chunk);
        // A return of 0 sets no errno and would repeat without end, so it is reported as a full
        // disk.
        if (n <= 0)
            return reason_of(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    return "";
}

int create_temporary_beside(const std::filesystem::path& path, std::wstring* name, std::string* reason)
{
    // Milliseconds since the system started, written in hex before the attempt: process 4100,
    // stamp 4096 and attempt 2 add ".4100.10002.new".
    const unsigned long stamp = GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t suffix[64];
        std::swprintf(suffix, 64, L".%lu.%lx%d.new", GetCurrentProcessId(), stamp, attempt);
        *name = path.wstring() + suffix;
        // _O_EXCL makes the create fail on a name already there, and _O_BINARY keeps each "\n" a
        // single byte instead of "\r\n".
        const int fd = _wopen(name->c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                              _S_IREAD | _S_IWRITE);
        if (fd >= 0)
            return fd;
        // Only a collision moves on to the next attempt; other errors are returned at once.
        if (errno != EEXIST) {
            *reason = reason_of(errno);
            return -1;
        }
    }
    *reason = reason_of(EEXIST);
    return -1;
}

}  // namespace

settings_read_result read_settings_file(const std::filesystem::path& path)
{
    settings_read_result result;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Looked at by name first, because opening a folder fails with a plain access error that would
    // hide the real reason. A missing file passes on to the open below.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        result.outcome = settings_read_outcome::refused;
        result.reason = std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
        return result;
    }
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        if (errno != ENOENT) {
            result.outcome = settings_read_outcome::unreadable;
            result.reason = reason_of(errno);
        }
        return result;
    }
    struct _stat64 st {};
    if (_fstat64(fd, &st) != 0) {
        result.outcome = settings_read_outcome::unreadable;
        result.reason = reason_of(errno);
    } else if ((st.st_mode & _S_IFMT) != _S_IFREG) {
        // Checked again on the open file, since the name may have come to mean something else
        // after the first look.
        result.outcome = settings_read_outcome::refused;
        result.reason = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > settings_file_max_size) {
        result.outcome = settings_read_outcome::refused;
        result.reason = "it is larger than 64 KiB";
    } else {
        result.outcome = settings_read_outcome::read;
        char buffer[4096];
        // _read gives 0 at the end of the file and -1 on an error, so only 0 ends the loop with
        // the outcome still `read`.
        for (int n; (n = _read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                result.outcome = settings_read_outcome::unreadable;
                result.reason = reason_of(errno);
                break;
            }
            result.text.append(buffer, static_cast<size_t>(n));
            // Catches a file that grew after its size was taken: 65536 bytes pass, 65537 do not.
            if (result.text.size() > settings_file_max_size) {
                result.outcome = settings_read_outcome::refused;
                result.reason = "it is larger than 64 KiB";
                break;
            }
        }
    }
    _close(fd);
    // Drops what was read before a failure, so text comes only with the outcome `read`.
    if (result.outcome != settings_read_outcome::read)
        result.text.clear();
    return result;
}

std::string make_user_folders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return "";
    // Makes the missing folders above as well, and overwrites `error`, so a failure of the look
    // before it is not what gets reported.
    std::filesystem::create_directories(folder, error);
    return error ? error.message() : "";
}

std::string write_settings_file(const std::filesystem::path& path, const std::string& text)
{
    std::string reason = make_user_folders(path.parent_path());
    if (!reason.empty())
        return reason;
    std::wstring temporary;
    const int fd = create_temporary_beside(path, &temporary, &reason);
    if (fd < 0)
        return reason;
    reason = write_all(fd, text);
    // The contents must be on the disk before the move gives them the real name.
    if (reason.empty() && _commit(fd) != 0)
        reason = reason_of(errno);
    // The close has to come before the move: the C runtime's open does not share delete access, so
    // Windows would refuse to rename the file while it is open.
    if (_close(fd) != 0 && reason.empty())
        reason = reason_of(errno);
    // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever settings were already saved.
    // Its error comes from GetLastError, not errno, hence words_of.
    if (reason.empty() &&
        !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        reason = words_of(GetLastError());
    // Whichever step failed, the old file is still in place and only the temporary one goes.
    if (!reason.empty())
        _wremove(temporary.c_str());
    return reason;
}
