// What the operating system says of this process, for the figures of a real-time run.
// Internal to the platform layer.
#pragma once

struct process_usage {
    double cpu_seconds;   // user and system time so far
    double peak_megabytes; // the most memory the process has held
};

process_usage read_process_usage();
