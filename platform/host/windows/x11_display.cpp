// Windows has no X server behind its windows: nothing to watch.
#include "platform/host/x11_display.h"

void watch_x_connection(void (*)()) {}
