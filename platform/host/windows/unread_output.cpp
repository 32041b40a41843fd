// What a program without a console writes goes to a temporary file that Windows deletes when
// the process ends, however it ends; a failure reads it back into a message box. The text is in
// the ANSI code page, which the programs' manifest makes UTF-8 where Windows allows.
#include "platform/host/unread_output.h"

#include "unread_output.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

HANDLE kept = INVALID_HANDLE_VALUE;
constexpr DWORD shown_bytes = 4096;  // the end of the output, where the failure's words are

HANDLE create_kept_file()
{
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"quo", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// `stream`, on descriptor `fd`, writes to the kept file from now on, in text mode as a console
// would show it. The C runtime leaves the streams of a program without a console with no
// descriptor at all (-2), and Wine's freopen cannot reopen such a stream: the descriptor is
// made, and the stream given it (msvcrt's FILE is public, and fixed since long ago).
bool redirect(FILE* stream, int fd, HANDLE file)
{
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return false;
    const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY | _O_TEXT);
    if (opened < 0) {
        CloseHandle(copy);
        return false;
    }
    const bool done = _dup2(opened, fd) == 0;
    _close(opened);
    if (done)
        stream->_file = fd;
    return done;
}

// The last `shown_bytes` of what was written, from the start of a line.
std::string read_kept_end()
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(kept, &size))
        return "";
    const LONGLONG from = size.QuadPart > shown_bytes ? size.QuadPart - shown_bytes : 0;
    std::string text(static_cast<size_t>(size.QuadPart - from), '\0');
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD read = 0;
    if (!ReadFile(kept, text.data(), static_cast<DWORD>(text.size()), &read, &at))
        return "";
    text.resize(read);
    if (from > 0)
        text.erase(0, text.find('\n') + 1);
    std::erase(text, '\r');
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::wstring to_wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

void keep_unread_output()
{
    kept = create_kept_file();
    if (kept == INVALID_HANDLE_VALUE)
        return;
    if (!redirect(stdout, 1, kept) || !redirect(stderr, 2, kept)) {
        CloseHandle(kept);
        kept = INVALID_HANDLE_VALUE;
    }
}

bool output_is_unread() { return kept != INVALID_HANDLE_VALUE; }

void show_unread_failure(int status)
{
    if (status == 0 || kept == INVALID_HANDLE_VALUE)
        return;
    std::fflush(nullptr);
    const std::string text = read_kept_end();
    if (!text.empty())
        MessageBoxW(nullptr, to_wide(text).c_str(), L"QUOBIND", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
