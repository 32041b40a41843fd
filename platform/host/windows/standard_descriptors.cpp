// Windows' C runtime keeps descriptors 0, 1 and 2 for the standard streams even when they
// lead nowhere (a program without a console): a file opened later never takes one of them,
// so there is nothing to open onto them.
#include "platform/host/standard_descriptors.h"

#include <cstdio>
#include <io.h>

void open_closed_standard_descriptors() {}

bool standard_error_is_terminal() { return _isatty(_fileno(stderr)) != 0; }
