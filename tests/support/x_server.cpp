// A virtual X display (Xvfb) for the tests that run programs in real time in a window.

#include "x_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb on a display number it chooses itself among the free ones, once it is ready
// (-displayfd reports the number when it accepts clients); no name when it could not start.
x_display try_x_server(const char* second_screen)
{
    x_display d;
    int ready[2];
    if (pipe(ready) != 0)
        return d;
    d.server = fork();
    if (d.server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ready[0]);
        std::freopen("/dev/null", "w", stderr);
        const std::string fd = std::to_string(ready[1]);
        if (second_screen) {
            const std::string screen = std::string(second_screen) + "x24";
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-screen", "1",
                  screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        } else {
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(ready[1]);
    // The whole line: the server writes it in pieces, and a piece that finds the pipe closed
    // ends the server.
    std::string text;
    pollfd wait_for{ready[0], POLLIN, 0};
    for (char c; text.find('\n') == std::string::npos && poll(&wait_for, 1, 10000) == 1 && read(ready[0], &c, 1) == 1;)
        text += c;
    if (text.find('\n') != std::string::npos && text[0] >= '0' && text[0] <= '9')
        d.name = ":" + std::to_string(std::atoi(text.c_str()));
    close(ready[0]);
    return d;
}

}  // namespace

// Xvfb takes a free number under its own lock, so servers of other programs (and of other
// checkouts tested at once) are never met; a server that could not start is tried again.
x_display start_x_server(const char* second_screen)
{
    for (int attempt = 0;; ++attempt) {
        x_display d = try_x_server(second_screen);
        if (!d.name.empty() || attempt == 2)
            return d;
        kill(d.server, SIGKILL);
        waitpid(d.server, nullptr, 0);
    }
}
