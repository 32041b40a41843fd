// File names from the command line for std::filesystem, on Windows: UTF-16 from the wide command line.

#include "platform/host/file_names.h"

#include <windows.h>

std::filesystem::path path_from_argument(const std::string& name)
{
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), length);
    return wide;
}
