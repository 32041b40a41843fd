// The show's view of the PC (pc.h): the ports, the interrupt flag, the DOS console and
// process calls and the show's paces, on the emulated machine.
#include "pc.h"

#include "keyboard.h"
#include "machine.h"
#include "machine_shared.h"
#include "sound.h"
#include "stats.h"
#include "vga.h"

#include "platform/host/unread_output.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr clock_time poll_cost = 1000000;  // a keyboard-port poll lets 1 ms pass

}  // namespace

void port_out(uint16_t port, uint8_t value) { vga_port_out(port, value); }

uint8_t port_in(uint16_t port)
{
    if (port != 0x60)
        return vga_port_in(port);
    machine_touch();
    const uint8_t value = keyboard_port();
    // A poll lets time pass in virtual time, and in real time a loop of polls with no wait
    // between them sleeps instead of spinning.
    if (machine_is_virtual() || machine_poll_sleeps())
        machine_sleep_until(clock_now() + poll_cost);
    return value;
}

void disable_interrupts() { sound_hold_clock(true); }
void enable_interrupts() { sound_hold_clock(false); }

bool dos_key_waiting()
{
    machine_touch();
    return keyboard_char_waiting();
}

uint8_t dos_read_key()
{
    machine_touch();
    while (!keyboard_char_waiting())
        machine_sleep_until(clock_now() + poll_cost);
    return keyboard_read_char();
}

void dos_exit(int status)
{
    std::fflush(stdout);
    if (machine_chosen_output()->finish)
        machine_chosen_output()->finish(status);
    // Inside another program the show's thread ends here, and the process goes on.
    if (machine_is_hosted())
        throw show_exit{status};
    if (!machine_is_virtual())
        stats_report();
    show_unread_failure(status);
    std::exit(status);
}

void pace_steps(uint32_t done, uint32_t total, uint32_t retraces)
{
    if (total == 0 || done == 0)
        return;
    const uint64_t now_share = uint64_t{done} * retraces / total;
    const uint64_t before = uint64_t{done - 1} * retraces / total;
    if (now_share != before)
        machine_wait_for_next_retrace();
}

void pace_retrace() { machine_wait_for_next_retrace(); }

void set_close_handler(void (*handler)()) { machine_set_close_handler(handler); }

int16_t music_clock_position() { return sound_clock_position(); }
uint16_t music_clock_row() { return sound_clock_row(); }
