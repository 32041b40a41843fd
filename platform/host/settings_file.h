// Reading and writing a user's settings file as careful programs do: only a regular file of a
// settings file's size is read, and a file is replaced whole or not at all. Internal to the
// platform layer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

constexpr size_t settings_file_max_size = 64 * 1024;

enum class settings_read_outcome {
    absent,      // no file there: the defaults
    read,        // the text is the file's
    refused,     // not a regular file, or too large: not read, without waiting on it
    unreadable,  // there, but it cannot be read
};

struct settings_read_result {
    settings_read_outcome outcome = settings_read_outcome::absent;
    std::string text;
    std::string reason;  // refused or unreadable: why, in words
};

// The file at `path` whole, when it is a regular file of at most settings_file_max_size bytes;
// a FIFO or a device is looked at without being waited on or read.
settings_read_result read_settings_file(const std::filesystem::path& path);

// Makes `text` the file at `path`: its folders made as needed, then a temporary file of a
// unique name beside it, created exclusively (never through a link), written whole, synced,
// and renamed over it. Two programs writing at once each put a whole file in place, and a
// failure leaves the old file as it was. The system's reason when it could not, else empty.
std::string write_settings_file(const std::filesystem::path& path, const std::string& text);

// Makes the folder and those above it that are missing, for the user alone; the system's
// reason when it could not, else empty.
std::string make_user_folders(const std::filesystem::path& folder);
