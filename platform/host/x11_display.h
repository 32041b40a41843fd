// The X server behind SDL's x11 video driver going away (killed, or the user logging out).
// Internal to the platform layer.
#pragma once

// From now on `on_lost` is called, from inside Xlib, when the connection to the X server
// breaks. Xlib ends the process if it returns, so it must not. Does nothing when SDL has not
// loaded Xlib.
void watch_x_connection(void (*on_lost)());
