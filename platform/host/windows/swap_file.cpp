// The swap file on Windows. The first open claims the file for the whole run: a handle that
// lets others read it but not write, rename or delete it, so a second run at the same place
// fails to open it and nobody can swap another file in between a staging and the decoder's
// read. The claim takes only a plain file of the user's own with one name, never following a
// link or junction, and leaves it readable and writable by the user alone (where the volume
// keeps owners and permissions at all). Every staging writes through a duplicate of that handle.
#include "platform/host/swap_file.h"

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct claimed_file {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string name;
    DWORD volume = 0, index_high = 0, index_low = 0;  // which file it is
};

claimed_file claimed;
// Why the last rewrite_swap_file failed; empty when it did not.
std::string open_failure;

// The system's words for the error of the call that just failed, without the closing period.
void fail_with_last_error()
{
    char text[256] = "";
    const DWORD error = GetLastError();
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    open_failure = text;
    while (!open_failure.empty() && (open_failure.back() == '\n' || open_failure.back() == '\r' ||
                                     open_failure.back() == ' ' || open_failure.back() == '.'))
        open_failure.pop_back();
    if (open_failure.empty())
        open_failure = "Windows error " + std::to_string(error);
}

std::unique_ptr<uint8_t[]> query_token(HANDLE token, TOKEN_INFORMATION_CLASS what)
{
    DWORD size = 0;
    GetTokenInformation(token, what, nullptr, 0, &size);
    if (size == 0)
        return nullptr;
    auto data = std::make_unique<uint8_t[]>(size);
    if (!GetTokenInformation(token, what, data.get(), size, &size))
        return nullptr;
    return data;
}

// False on a volume that keeps no owners or permissions (FAT32 and exFAT, as on most USB
// sticks): there anyone may write any file, and only the claim keeps other runs out.
bool keeps_permissions(HANDLE file)
{
    DWORD flags = 0;
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
        return true;
    return (flags & FILE_PERSISTENT_ACLS) != 0;
}

// Ours: owned by this process's user, or by the owner it gives new files (the
// Administrators group when it runs elevated).
bool owned_by_us(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    bool ours = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        const auto user = query_token(token, TokenUser);
        const auto default_owner = query_token(token, TokenOwner);
        ours = (user && EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid)) ||
               (default_owner && EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(default_owner.get())->Owner));
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return ours;
}

// Readable and writable by this process's user alone, whatever the folder lets others do: a
// DACL of its own, none inherited.
bool make_private(HANDLE file)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const auto user = query_token(token, TokenUser);
    CloseHandle(token);
    if (!user)
        return false;
    EXPLICIT_ACCESSA access{};
    access.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE | WRITE_DAC;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPSTR>(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid);
    PACL acl = nullptr;
    if (SetEntriesInAclA(1, &access, nullptr, &acl) != ERROR_SUCCESS)
        return false;
    const bool done = SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, acl, nullptr) == ERROR_SUCCESS;
    LocalFree(acl);
    return done;
}

// Why the file is not a plain file on a disk with one name, owned by us (a directory, a device,
// a symbolic link or junction, opened as itself and never followed, or a second name of
// another file); null when it is one.
const char* why_not_private_file(HANDLE file, BY_HANDLE_FILE_INFORMATION* info)
{
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, info))
        return "Is not a plain file";
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return "Is a directory";
    if (info->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "Is a symbolic link or junction";
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return "Is not a plain file";
    if (info->nNumberOfLinks != 1)
        return "Is a second name of another file (a hard link)";
    if (keeps_permissions(file) && !owned_by_us(file))
        return "Is owned by another user";
    return nullptr;
}

// What a failed open says of the name: another run's claim shares no writing, and a directory
// cannot be opened for writing.
void fail_open(const char* name)
{
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesA(name);
    if (error == ERROR_SHARING_VIOLATION)
        open_failure = "Is in use by another run of the show";
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        open_failure = "Is a directory";
    else {
        SetLastError(error);
        fail_with_last_error();
    }
}

bool same_file(const claimed_file& file, const BY_HANDLE_FILE_INFORMATION& info)
{
    return info.dwVolumeSerialNumber == file.volume && info.nFileIndexHigh == file.index_high &&
           info.nFileIndexLow == file.index_low;
}

claimed_file claim(const char* name)
{
    claimed_file file;
    file.handle = CreateFileA(name, GENERIC_WRITE | READ_CONTROL | WRITE_DAC, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file.handle == INVALID_HANDLE_VALUE) {
        fail_open(name);
        return file;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const char* reason = why_not_private_file(file.handle, &info);
    if (reason)
        open_failure = reason;
    else if (keeps_permissions(file.handle) && !make_private(file.handle))
        fail_with_last_error();
    if (!open_failure.empty()) {
        CloseHandle(file.handle);
        return claimed_file{};
    }
    file.name = name;
    file.volume = info.dwVolumeSerialNumber;
    file.index_high = info.nFileIndexHigh;
    file.index_low = info.nFileIndexLow;
    return file;
}

}  // namespace

FILE* rewrite_swap_file(const char* name)
{
    open_failure.clear();
    // While held, the file can be neither renamed nor deleted: the name still refers to it.
    if (claimed.handle != INVALID_HANDLE_VALUE && claimed.name != name) {
        CloseHandle(claimed.handle);
        claimed = claimed_file{};
    }
    if (claimed.handle == INVALID_HANDLE_VALUE && (claimed = claim(name)).handle == INVALID_HANDLE_VALUE)
        return nullptr;
    // Cut to nothing only now that it is known to be ours.
    LARGE_INTEGER start{};
    HANDLE copy = nullptr;
    if (!SetFilePointerEx(claimed.handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(claimed.handle) ||
        !DuplicateHandle(GetCurrentProcess(), claimed.handle, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
        fail_with_last_error();
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        open_failure = std::strerror(errno ? errno : EIO);
        CloseHandle(copy);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "wb");
    if (!file) {
        open_failure = std::strerror(errno ? errno : EIO);
        _close(fd);
    }
    return file;
}

const char* swap_file_failure()
{
    if (!open_failure.empty())
        return open_failure.c_str();
    return std::strerror(errno ? errno : EIO);
}

void remove_swap_file()
{
    if (claimed.handle == INVALID_HANDLE_VALUE)
        return;
    // Deleting needs a handle of its own that no other open shares, so the claim goes first;
    // a run that takes the file in between keeps it (this open then fails), and a file put
    // at the name in between is not the one this run held.
    CloseHandle(claimed.handle);
    const HANDLE file = CreateFileA(claimed.name.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info) && same_file(claimed, info)) {
        FILE_DISPOSITION_INFO disposition{TRUE};
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    claimed = claimed_file{};
}
