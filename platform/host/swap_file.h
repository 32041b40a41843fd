// The swap file: a file of the host's own file system, in the directory the show runs in,
// which the emulated PC's DOS (pc.h) offers the show.
#pragma once

#include <cstdio>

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
