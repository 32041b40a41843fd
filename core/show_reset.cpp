// Puts the show's program-wide state back as it was at the program's start, for a new run.

#include "core/run_demo.h"

#include "core/kernels.h"
#include "core/part_frame.h"
#include "music/music.h"
#include "parts/credits_scroller.h"

void reset_show()
{
    stop_music();
    reset_part_frame();
    reset_random_numbers();
    reset_credits_lines();
}
