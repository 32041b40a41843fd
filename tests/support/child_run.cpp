// Runs a piece of a test in a child process, its result and standard error read through pipes.

#include "child_run.h"

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forks the test process, runs the work in the copy, and brings its returned string and its
// standard error back through two pipes. The parent reads both to their end, then reaps the child
// and replaces the string with a fixed message if the child did not exit with 0.
std::string read_all(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

}  // namespace

child_result run_in_child(const std::function<std::string()>& work, bool unprivileged)
{
    int result[2], errors[2];
    if (pipe(result) != 0 || pipe(errors) != 0)
        return {"no pipe", ""};
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(errors[1], 2);
        close(result[0]);
        close(errors[0]);
        // The signal's default action kills a hung child, which the parent reports as timed out.
        alarm(20);
        constexpr gid_t nogroup = 65534;
        constexpr uid_t nobody = 65534;
        // Groups go before the user, because after setuid the process may no longer change them.
        if (unprivileged && geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0))
            _exit(3);
        const std::string said = work();
        std::fflush(stderr);
        (void)!write(result[1], said.data(), said.size());
        _exit(0);
    }
    // The parent's own write ends must be closed, or read_all would never see the end of the
    // pipes.
    close(result[1]);
    close(errors[1]);
    child_result out;
    out.said = read_all(result[0]);
    out.errors = read_all(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        out.said = "timed out";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        out.said = "not nobody";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out.said = "child failed";
    return out;
}

bool unprivileged_children_work()
{
    static const bool work = run_in_child([] { return std::string("ok"); }, true).said == "ok";
    if (!work)
        std::printf("skipped: root cannot become nobody here, so permissions cannot be made to bite\n");
    return work;
}
