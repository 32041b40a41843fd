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

// An Xvfb on display `number`, once it is ready (-displayfd reports the number when it
// accepts clients); no name when it could not start there.
x_display try_x_server(int number, const char* second_screen)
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
        const std::string name = ":" + std::to_string(number), fd = std::to_string(ready[1]);
        if (second_screen) {
            const std::string screen = std::string(second_screen) + "x24";
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                  "-screen", "1", screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        } else {
            execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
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
    if (text.find('\n') != std::string::npos && std::atoi(text.c_str()) == number)
        d.name = ":" + std::to_string(number);
    close(ready[0]);
    return d;
}

}  // namespace

// Display numbers are spread widely, so that the servers of other programs on this machine
// are seldom met; a number in use is skipped.
x_display start_x_server(const char* second_screen)
{
    static int tries = 0;
    for (int attempt = 0;; ++attempt) {
        const int number = 1000 + static_cast<int>((getpid() * 37 + tries++ * 7919) % 30000);
        x_display d = try_x_server(number, second_screen);
        if (!d.name.empty() || attempt == 9)
            return d;
        kill(d.server, SIGKILL);
        waitpid(d.server, nullptr, 0);
    }
}
