// The show with its title picture, as demo runs it: in the title's own library, so that a
// program without the title (demo-vga) links neither the part nor its picture.

#include "core/run_demo.h"

#include "parts/parts.h"

void run_demo() { run_demo_with(part_title_picture); }
