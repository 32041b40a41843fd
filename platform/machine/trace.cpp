// The show's trace points: what ran when, as events of the machine's record.
#include "machine.h"
#include "pc.h"

#include <cstdio>

void trace_part(const char* name)
{
    // The music's place as the part begins, read before a run that starts at this part goes on
    // from here with its own output: in real time the music then runs on by itself, and a row
    // may pass before the line is written.
    char fields[256];
    std::snprintf(fields, sizeof fields, "\"name\":\"%s\",\"song_position\":%d,\"pattern_row\":%u", name,
                  music_clock_position(), music_clock_row());
    machine_part_began(name);
    machine_log_event("part", fields);
}

void trace_window_open(int start_position)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "\"start_position\":%d", start_position);
    machine_log_event("window_open", fields);
}

void trace_window_close(int song_position)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "\"song_position\":%d", song_position);
    machine_log_event("window_close", fields);
}

void trace_music_start() { machine_log_event("music_start", ""); }

void trace_exit(const char* reason, int status)
{
    char fields[128];
    std::snprintf(fields, sizeof fields, "\"reason\":\"%s\",\"status\":%d", reason, status);
    machine_log_event("exit", fields);
}
