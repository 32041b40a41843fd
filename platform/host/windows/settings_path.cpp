// Where Windows keeps a user's settings for a program.

#include "platform/host/settings_path.h"

#include <cstdlib>
#include <windows.h>

std::filesystem::path user_settings_file(const char* name)
{
    // The variable in UTF-16, whatever the code page.
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring folder(length, L'\0');
    folder.resize(GetEnvironmentVariableW(L"APPDATA", folder.data(), length));
    if (folder.empty())
        return {};
    return std::filesystem::path(folder) / "quobind" / name;
}
