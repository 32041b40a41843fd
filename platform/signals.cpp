/*
 * Makes SIGINT and SIGTERM request a close; without SA_RESTART, a signal may also interrupt a
 * blocking system call.
 */
#include "signals.h"

#include "machine.h"

#include <csignal>

namespace {

void on_signal(int) { machine_request_close(); }

}  // namespace

void install_exit_signals()
{
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
