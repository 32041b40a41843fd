// The show's control flow.
#pragma once

// Runs the title picture (in demo only), starts the music, runs the other sixteen parts in
// their fixed order and ends in the exit path.
[[noreturn]] void run_demo();
// The same show without the title picture, as demo-vga runs it (for the capture tool).
[[noreturn]] void run_demo_vga();
