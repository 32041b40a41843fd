// File names as the programs' arguments give them, for std::filesystem. On Windows they are in
// the ANSI code page (UTF-8 by the programs' manifest), which the C runtime's default locale,
// through which a narrow std::filesystem::path goes, would take byte by byte as Latin-1.
// Internal to the platform layer.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path path_from_argument(const std::string& name);
