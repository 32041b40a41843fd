// The contact sheet's first pass in a process of its own, on POSIX systems (fork).

#include "log_pass.h"

#include "core/run_demo.h"
#include "platform/machine/machine.h"
#include "platform/outputs/capture/capture.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

std::string run_log_pass(bool no_title)
{
    char log_path[] = "/tmp/demo-capture-log-XXXXXX";
    const int fd = mkstemp(log_path);
    if (fd < 0)
        return "";
    close(fd);
    std::fflush(nullptr);  // the child must not write out what this process has buffered
    const pid_t child = fork();
    if (child == 0) {
        // The show's farewell must not reach the tool's own output.
        if (!std::freopen("/dev/null", "w", stdout))
            _exit(1);
        capture_options first;
        first.log_path = log_path;
        machine_start_virtual(capture_output(first));
        if (no_title)
            run_demo_vga();
        run_demo();
    }
    int status = 0;
    // A pass that did not run to the show's end leaves no log to take the parts from.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::remove(log_path);
        return "";
    }
    return log_path;
}
