// A piece of a test run in a child process of its own: its static state, its environment and
// its user are its own, and a hang ends it.
#pragma once

#include <functional>
#include <string>

struct child_result {
    std::string said;    // what the work returned, or "timed out" (20 s), "not nobody", "child failed"
    std::string errors;  // what it wrote to standard error
};

// Runs `work` in a child process; with `unprivileged`, as the user nobody when the tests run
// as root, for whom permissions do not bite.
child_result run_in_child(const std::function<std::string()>& work, bool unprivileged = false);

// False when the tests run as root and a child cannot become nobody (no setuid in a container):
// the cases that need permissions to bite are then left out, with a line saying so.
bool unprivileged_children_work();
