// The signals that ask the show to leave, on POSIX systems.

#include "platform/host/signals.h"

#include <csignal>
#include <initializer_list>

namespace {

void (*exit_handler)() = nullptr;

void on_signal(int) { exit_handler(); }

}  // namespace

void install_exit_signals(void (*on_exit_signal)())
{
    exit_handler = on_exit_signal;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // Ctrl+C, kill, the terminal closed, Ctrl+\: each leaves through the exit path.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaction(sig, &action, nullptr);
    // A write past a file-size limit or into a closed pipe fails like any other write, and the
    // show's own checks say so, instead of the signal ending the show with its swap file left.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
