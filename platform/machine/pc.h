// The PC as the show sees it: BIOS and VESA video calls, I/O ports, video memory, the
// interrupt flag, the DOS console and process calls. Everything here stands for a piece of
// DOS-era hardware or firmware and is emulated by the platform layer.
#pragma once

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

// The swap file: the one scratch file through which every resource reaches the decoders,
// which open it by its name and read it back. It is held open and locked from its first
// staging to the end of the run, so that no other run (of this program or of another one
// started in the same directory) can write it, empty it or remove it meanwhile.
//
// rewrite_swap_file(name): a stream that writes the file at `name` from its start, the file
// emptied first. fclose of the stream flushes it; the file itself stays open and locked.
// The first call (and any call that finds the name no longer refers to the held file, when
// it was removed or replaced meanwhile) opens the file with these guarantees:
// - a link at the name is never followed (a symbolic link; on Windows a junction or any
//   other reparse point), and the open never blocks (a FIFO, a device);
// - nothing at the name is changed, truncated or removed until it is known to be a regular
//   file owned by the user, with a single link (no hard link to a file elsewhere); a new file
//   is readable and writable by the user only, and a file of the user's own is narrowed so;
// - the file is locked for the run (POSIX: an exclusive advisory lock on the open file,
//   which the decoders' own opens and closes by name do not release; Windows: a share mode
//   that lets other opens read but neither write nor delete it), and a file another run holds
//   is left exactly as it is.
// Returns nullptr, having changed nothing at the name, when any of that cannot be done.
FILE* rewrite_swap_file(const char* name);
// Why the swap file failed, as one line for the viewer ("Permission denied", "No space left on
// device", "Is in use by another run of the show"): why rewrite_swap_file returned nullptr, or,
// after it succeeded, why the standard library's call on the file that just failed did (a
// write to the stream, its close, an open of the file by its name).
const char* swap_file_failure();
// Deletes the swap file if this run holds it and the name still refers to it, and releases
// it. Never removes a file this run does not hold; does nothing when none is held.
void remove_swap_file();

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
