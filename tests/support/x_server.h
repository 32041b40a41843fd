// A virtual X display (Xvfb) for the tests that run programs in real time in a window.
#pragma once

#include <string>
#include <sys/types.h>

struct x_display {
    pid_t server = 0;
    std::string name;   // ":N", empty when no server could be started
};

// An Xvfb on a free display number that Xvfb picks, once it accepts clients; it dies with
// the test program, however that ends. Its screen is 1280x1024; `second_screen` ("800x600")
// adds a second X screen, which SDL takes for a second display.
x_display start_x_server(const char* second_screen = nullptr);
