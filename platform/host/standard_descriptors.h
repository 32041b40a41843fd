// The standard descriptors 0, 1 and 2 a program may be started without (`demo 2>&-`).
// Internal to the platform layer and the programs' start.
#pragma once

// Opens the null device onto each of descriptors 0, 1 and 2 that is closed. Otherwise the
// next file or connection the program opens would take that number, and what is written to
// standard output or error (the farewell, a library's complaint) would go into it: into the X
// server's connection, which then hangs, or into one of the capture tool's files. The first
// thing every program does.
void open_closed_standard_descriptors();

// Whether standard error is a terminal (a console), where a viewer reads what it says at once.
bool standard_error_is_terminal();
