// A library's own messages kept out of the terminal, on Windows.

#include "platform/host/quiet_errors.h"

// Windows' sound drivers say nothing on the console: nothing to keep out.
int begin_quiet_errors() { return -1; }

void end_quiet_errors(int) {}
