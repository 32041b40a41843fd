// The desktop window that stands for the monitor: opened by the first graphics mode, closed
// by text mode, scaled crisply to 4:3 with the overscan border around the picture.
// Internal to the platform layer.
#pragma once

#include "vga.h"

void window_open();
void window_close();
void window_present(const vga_view& view);
// Takes the window's events: keys go to the emulated keyboard, a close request to the machine.
void window_pump_events();
void window_shutdown();
