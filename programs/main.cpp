// The show in a desktop window: real time, SDL2 for the display, keys and sound.
#include "core/run_demo.h"
#include "platform/machine.h"
#include "platform/window.h"

int main()
{
    machine_start_real(window_output());
    run_demo();
}
