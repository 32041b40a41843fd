// The first pass of a contact sheet: the whole show once, in a process of its own (the show
// ends by ending its process), writing only its log.
#pragma once

#include <string>

// Runs the pass; returns the path of its log, a temporary file for the caller to remove, or
// an empty string when no pass could be run.
std::string run_log_pass(bool no_title);
