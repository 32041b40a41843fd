// Where a user's settings and pictures are on Windows: AppData and the Pictures known folder.

#include "platform/host/settings_path.h"

#include <cstdlib>
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

std::filesystem::path user_settings_file(const char* name)
{
    // The variable in UTF-16, whatever the code page.
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring folder(length, L'\0');
    // The first length counts the terminating null, this one does not: C:\A gives 5, then 4.
    folder.resize(GetEnvironmentVariableW(L"APPDATA", folder.data(), length));
    if (folder.empty())
        return {};
    return std::filesystem::path(folder) / "quobind" / name;
}

std::string user_pictures_folder()
{
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &wide) == S_OK) {
        // In the code page the C library's narrow file functions take (UTF-8 by the manifest).
        const int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (length > 1) {
            folder.resize(static_cast<size_t>(length));
            WideCharToMultiByte(CP_ACP, 0, wide, -1, folder.data(), length, nullptr, nullptr);
            folder.resize(static_cast<size_t>(length - 1));
        }
    }
    CoTaskMemFree(wide);
    return folder;
}
