// File names from the command line for std::filesystem, on POSIX systems: the bytes as given.

#include "platform/host/file_names.h"

// A POSIX file name is its bytes.
std::filesystem::path path_from_argument(const std::string& name) { return name; }
