// The desktop window that stands for the monitor: opened by the first graphics mode, closed
// by text mode, scaled crisply to 4:3 with the overscan border around the picture. Its keys
// go to the emulated keyboard, its close button to the exit path.
#pragma once

struct machine_output;

const machine_output* window_output();
