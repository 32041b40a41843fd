// Windows: the window has the icon of the program's own resources.
#include "window_icon.h"

window_icon_bytes window_icon_png() { return {nullptr, 0}; }
