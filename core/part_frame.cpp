// The part frame: what every part does the same way (buffers, the keyboard drain, the ending).

#include "part_frame.h"

#include "display.h"
#include "music/music.h"
#include "platform/machine/pc.h"
#include "resources.h"
#include "types.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* exit_reason = "end";

// The buffers the parts hold now: a run of the show left midway for another frees them.
std::vector<void*> live_buffers;

const char* const farewell_text[] = {
    "Thx for watching first QUOBIND PC demo. We hope you like it :)",
    "QUOBIND sites:",
    "               Quobind Crew, 2:420/117.3",
    "               quobind@example.org      ",
    "\n(C) 1996 QUOBIND. Coded, drawn and composed by the crew.",
};

void quit_on_close()
{
    exit_reason = "close";
    quit_demo();
}

// Positions the song has gone on since `start`. Only the song's wrap, from its last position
// back to the restart position, takes the position below the start: counted on through the
// wrap, a window opened near the song's end closes after four positions as any other does.
int positions_since(uint8_t start, int16_t position)
{
    if (position >= start || song_length() <= start)
        return position - start;
    return song_length() - start + position - song_restart_position();
}

}  // namespace

uint8_t* allocate_buffer(int bytes)
{
    void* buffer = std::malloc(static_cast<size_t>(bytes));
    if (!buffer)
        fail_program("Not enough memory.");
    live_buffers.push_back(buffer);
    return static_cast<uint8_t*>(buffer);
}

uint8_t* allocate_frame() { return allocate_buffer(frame_allocation); }

void free_buffer(uint8_t* buffer)
{
    std::erase(live_buffers, static_cast<void*>(buffer));
    std::free(buffer);
}

void reset_part_frame()
{
    for (void* buffer : live_buffers)
        std::free(buffer);
    live_buffers.clear();
    exit_reason = "end";
}

void drain_keyboard()
{
    while (dos_key_waiting())
        if (dos_read_key() == 0)
            dos_read_key();
}

uint8_t open_sync_window()
{
    const uint8_t start = static_cast<uint8_t>(song_position() & 0xFF);
    trace_window_open(start);
    return start;
}

bool sync_window_open(uint8_t start_position)
{
    const int16_t position = song_position();
    if (positions_since(start_position, position) < 4)
        return true;
    trace_window_close(position);
    return false;
}

void escape_poll()
{
    if (port_in(0x60) == 1) {
        exit_reason = "escape";
        quit_demo();
    }
}

void quit_demo()
{
    // At the show's end the port may start it again from its beginning (--loop): the exit
    // path, the farewell with it, is for the very end.
    if (std::strcmp(exit_reason, "end") == 0)
        show_reached_end();
    disable_interrupts();
    stop_music();
    set_video_mode(0);
    enable_interrupts();
    for (const char* line : farewell_text)
        std::printf("%s\n", line);
    std::fflush(stdout);
    remove_swap_file();
    trace_exit(exit_reason, 0);
    dos_exit(0);
    std::exit(0);
}

void fail_program(const char* line)
{
    stop_music();
    set_video_mode(0);
    std::printf("%s\n", line);
    std::fflush(stdout);
    trace_exit("failure", 1);
    dos_exit(1);
}

void take_close_requests() { set_close_handler(quit_on_close); }
