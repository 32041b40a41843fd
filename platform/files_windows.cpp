// The swap file on Windows. The first open claims the file for the whole run: a handle that
// lets others read it but not write, rename or delete it, so a second run at the same place
// fails to open it and nobody can swap another file in between a staging and the decoder's
// read. Every staging writes through a duplicate of that handle.
#include "pc.h"

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <memory>

namespace {

HANDLE claimed = INVALID_HANDLE_VALUE;

struct token_owners {
    std::unique_ptr<uint8_t[]> user, owner;  // TOKEN_USER and TOKEN_OWNER
};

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

// A plain file on a disk with one name, owned by us: not a directory, a device, a symbolic
// link or junction (opened as itself, never followed) or a second name of another file.
bool is_private_file(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info))
        return false;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return false;
    return info.nNumberOfLinks == 1 && owned_by_us(file);
}

HANDLE claim(const char* name)
{
    const HANDLE file = CreateFileA(name, GENERIC_WRITE | READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    if (!is_private_file(file)) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

FILE* create_private_file(const char* name)
{
    if (claimed == INVALID_HANDLE_VALUE && (claimed = claim(name)) == INVALID_HANDLE_VALUE)
        return nullptr;
    // Cut to nothing only now that it is known to be ours.
    LARGE_INTEGER start{};
    HANDLE copy = nullptr;
    if (!SetFilePointerEx(claimed, start, nullptr, FILE_BEGIN) || !SetEndOfFile(claimed) ||
        !DuplicateHandle(GetCurrentProcess(), claimed, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(copy);
        return nullptr;
    }
    FILE* file = _fdopen(fd, "wb");
    if (!file)
        _close(fd);
    return file;
}

void delete_private_file(const char* name)
{
    if (claimed != INVALID_HANDLE_VALUE) {
        CloseHandle(claimed);
        claimed = INVALID_HANDLE_VALUE;
    }
    DeleteFileA(name);
}
