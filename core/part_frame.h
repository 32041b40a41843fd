// The part frame: what every part of the show does the same way. Buffers, the keyboard drain,
// the sync window, the Escape poll, the exit path and the failure path.
#pragma once

#include <cstdint>

// A frame buffer of 64,016 bytes (or any other size); a failed allocation ends the program.
uint8_t* allocate_buffer(int bytes);
uint8_t* allocate_frame();
void free_buffer(uint8_t* buffer);

// Discards every waiting key; an extended key, two characters, goes whole.
void drain_keyboard();

// The sync window: opened straight after drain_keyboard, it keeps the low 8 bits of the
// song position and stays open while the song position is below that plus 4, counted on
// through the song's wrap to its restart position.
uint8_t open_sync_window();
bool sync_window_open(uint8_t start_position);

// Ends the show through the exit path when Escape is down and is the latest key event.
void escape_poll();

// The exit path: music stopped, text mode, the farewell text, the swap file deleted, status 0.
[[noreturn]] void quit_demo();

// Ends the program on a failure: text mode, one line on standard output, status 1. The swap
// file stays.
[[noreturn]] void fail_program(const char* line);

// The part frame as at the program's start (reset_show, run_demo.h): every buffer the parts
// hold freed, the exit's reason the show's end.
void reset_part_frame();

// Taken by run_demo at the start: a window closed, the display gone, SIGINT, SIGTERM, SIGHUP or
// SIGQUIT leave through the exit path at the next point the show touches the platform.
void take_close_requests();
