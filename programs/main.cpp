// The show in a desktop window: real time, SDL2 for the display, keys and sound.
#include "core/run_demo.h"
#include "platform/machine.h"

int main()
{
    machine_start_real();
    run_demo();
}
