// A POSIX program's output always goes somewhere: a terminal, a file, a pipe or the session's log.
#include "platform/host/unread_output.h"

bool output_is_unread() { return false; }

void show_unread_failure(int) {}
