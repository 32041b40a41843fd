// Windows: the window has the icon of the program's own resources.
#include "window_icon.h"

window_icon_pixels window_icon() { return {nullptr, 0}; }
