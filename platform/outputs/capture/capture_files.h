// The capture tool's files: each made or opened before anything runs, and one that cannot be
// made, opened, written or closed ends the program with "demo-capture: cannot write FILE:
// reason" and status 1, for a run with a file missing is no success. Internal to the capture
// output.
#pragma once

#include <cstdio>
#include <string>

// Ends the program for the file at `path`, which failed with `error` (0: an I/O error).
[[noreturn]] void fail_capture_file(const std::string& path, int error);

// "-" is standard output (the program's own text then goes to standard error).
FILE* open_capture_file(const std::string& path);
// Closes the file if it is open; a close that fails (the last of the data could not be
// written) fails the run.
void close_capture_file(FILE*& file, const std::string& path);

// The folder for the frames, made with its parents when missing.
void make_capture_folder(const std::string& dir);
