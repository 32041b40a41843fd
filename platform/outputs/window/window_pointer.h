// The mouse pointer over the show: hidden in fullscreen, and in a window once it has rested
// for two seconds; a movement shows it again in a window. Internal to the window.
#pragma once

#include <cstdint>

// The pointer moved (or the window just opened): it shows, in a window, from `now_ms` on.
void note_pointer_moved(uint64_t now_ms);
// Shows or hides the pointer as it should be at `now_ms`.
void update_pointer(uint64_t now_ms, bool fullscreen);
// The window was shown or the pointer entered it: set the pointer again at the next update.
void renew_pointer();
