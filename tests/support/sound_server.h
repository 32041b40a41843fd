// A sound server of a test's own, with one null sink that plays to nobody in real time:
// PulseAudio, or PipeWire with its PulseAudio server and WirePlumber (and a D-Bus session bus
// of its own, which WirePlumber asks for). Everything it keeps is in a directory of its own,
// its sockets too, so that it never meets another server on the machine, nor they it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

enum class sound_server_kind { pulseaudio, pipewire };

struct sound_server {
    std::string dir;
    std::vector<pid_t> processes;           // in the order started
    std::vector<std::string> environment;   // NAME=VALUE for a program that is to play to it
    std::string failure;                    // why it did not start (its logs); empty when it did
};

const char* sound_server_name(sound_server_kind kind);
// Starts the server and waits until it takes clients and its null sink is the default.
sound_server start_sound_server(sound_server_kind kind);
// Stops the processes, last started first, and removes the directory.
void stop_sound_server(sound_server& server);
