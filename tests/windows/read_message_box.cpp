// A helper of the tests under Wine, itself a Windows program: waits for the programs' message
// box (a dialog titled QUOBIND), writes its text to standard output in UTF-8 and presses its OK
// button, as a user reads and closes it.
//     read-message-box.exe SECONDS
// Exit status 0 when it found the box, 1 when none came in time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int text_control = 0xFFFF;  // the message box's text, in Windows and in Wine

std::string to_utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);  // its terminating zero
    return utf8;
}

}  // namespace

int main(int argc, char** argv)
{
    const DWORD limit = argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) * 1000 : 30000;
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    while (!(box = FindWindowW(L"#32770", L"QUOBIND")) && GetTickCount() - start < limit)
        Sleep(50);
    if (!box)
        return 1;
    wchar_t text[4096] = L"";
    GetDlgItemTextW(box, text_control, text, 4096);
    const std::string utf8 = to_utf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}
