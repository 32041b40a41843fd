// The show's control flow.
#pragma once

// Runs the title picture (in demo only), starts the music, runs the other sixteen parts in
// their fixed order and ends in the exit path. In the title's library (demo_title).
[[noreturn]] void run_demo();
// The same show without the title picture, as demo-vga runs it.
[[noreturn]] void run_demo_vga();
// The show from the music's start on, after the title picture or in its place.
[[noreturn]] void run_demo_after_title();

// The show's program-wide state as at the program's start, so that run_demo can run again from
// its beginning in the same process (the port's jumps to another part and its loop, after a
// run left midway): the music stopped, every buffer the parts held freed, the random numbers
// and the credits' line counter from their first values.
void reset_show();
