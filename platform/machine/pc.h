// The PC as the show sees it: BIOS and VESA video calls, I/O ports, video memory, the
// interrupt flag, the DOS console and process calls. Everything here stands for a piece of
// DOS-era hardware or firmware and is emulated by the platform layer.
#pragma once

#include "platform/host/swap_file.h"

#include <cstdint>
#include <cstdio>

// BIOS video services, int 10h.
void bios_set_video_mode(uint8_t mode);          // AH = 00h: 03h text 80x25, 13h 320x200x256
void vesa_set_video_mode(uint16_t mode);         // AX = 4F02h: 101h 640x480x256
void vesa_set_window(uint16_t position);         // AX = 4F05h, BX = 0: window A, in 64 KiB units
void bios_set_overscan_colour(uint8_t colour);   // AX = 1001h

// Video memory at A0000h: the 64 KiB window of the current mode.
uint8_t* video_memory();

// I/O ports: 3C6h pixel mask, 3C8h DAC write index, 3C9h DAC data, 3DAh input status 1,
// 60h keyboard controller data.
void port_out(uint16_t port, uint8_t value);
uint8_t port_in(uint16_t port);

// The two polling loops on bit 3 of 3DAh (vertical retrace), as waits that block on the clock.
void wait_until_retrace_over();   // read 3DAh until bit 3 is clear
void wait_until_retrace();        // read 3DAh until bit 3 is set

// CLI and STI: while interrupts are disabled the music's tick is not seen by the show.
void disable_interrupts();
void enable_interrupts();

// DOS, int 21h.
bool dos_key_waiting();                    // function 0Bh: console input status
uint8_t dos_read_key();                    // function 08h: read a character without echo
[[noreturn]] void dos_exit(int status);    // function 4Ch

// The swap file, the DOS file the show stages its resources through: platform/host/swap_file.h.

// Pacing of loops that wait for nothing (they ran for seconds on the period machine): each
// call marks one more step done; the platform spreads `total` steps over `retraces` retraces.
void pace_steps(uint32_t done, uint32_t total, uint32_t retraces);
// One step per retrace of the 320x200 mode.
void pace_retrace();

// Called at the next point the show touches the platform after the window was closed, the
// display went away, or SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived; it is expected not to
// return.
void set_close_handler(void (*handler)());

// The music clock the show reads: song position and pattern row of the music being heard,
// held as they were while interrupts are disabled.
int16_t music_clock_position();
uint16_t music_clock_row();

// The show has run to its end and is about to take its exit path: with the port's loop the
// platform starts it again here from its beginning (and does not return), as a batch file
// that runs the demo again would, the window kept open and the farewell left for the end.
void show_reached_end();

// What ran when, for the record an output may keep (the capture tool's log).
void trace_part(const char* name);
void trace_window_open(int start_position);
void trace_window_close(int song_position);
void trace_music_start();
void trace_exit(const char* reason, int status);
