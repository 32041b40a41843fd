// The emulated VGA: display mode, video memory, DAC, border and the retrace timing that
// defines which picture is frame n. Internal to the platform layer.
#pragma once

#include "clock.h"

#include <cstdint>
#include <numeric>
#include <vector>

// The card's timing, the one place it is written: a 25.175 MHz pixel clock, 800 clocks a
// line, 449 lines a frame in the 320x200 and text modes (70.086 Hz) and 525 in the 640x480
// mode (59.94 Hz); the sync pulse lasts two lines.
constexpr int64_t vga_pixel_clock_hz = 25175000;
constexpr int64_t vga_clocks_320x200 = 800 * 449;
constexpr int64_t vga_clocks_640x480 = 800 * 525;
constexpr int64_t vga_clocks_pulse = 800 * 2;

// Clocks as nanoseconds, exactly as the fraction 10^9 / 25,175,000 reduces (40000 / 1007),
// which keeps the products in range for runs of any length.
constexpr clock_time vga_clocks_to_ns(int64_t clocks)
{
    constexpr int64_t common = std::gcd(int64_t{1000000000}, vga_pixel_clock_hz);
    return clocks * (1000000000 / common) / (vga_pixel_clock_hz / common);
}

enum class vga_mode : uint8_t { text, mode_320x200, mode_640x480 };

// What the viewer sees of the card at this moment.
struct vga_view {
    vga_mode mode;
    int width;              // 0 in text mode
    int height;
    const uint8_t* pixels;  // width * height palette indexes
    const uint8_t* dac;     // 256 entries of red, green, blue, 6 bits each
    uint8_t pixel_mask;
    uint8_t border;
};

vga_view vga_current_view();

// Power-on state: text mode, default palette, retrace 0 at time 0.
void vga_reset();

void vga_port_out(uint16_t port, uint8_t value);

// Records every port write from now on into `log` (port << 8 | value), for the tests;
// nullptr stops recording.
void vga_record_port_writes(std::vector<uint32_t>* log);
uint8_t vga_port_in(uint16_t port);

// Runs the retraces that began up to `now`: each one completes the previous frame if the show
// has not waited since, then starts a new one.
void vga_catch_up(clock_time now);

// The show waits (for a retrace or at a pacing point): the pending frame is complete.
void vga_complete_pending_frame();

// The show woke at `woke` from a sleep due to end at `due`: the retraces that began between
// are owed to it, and its next waits for a retrace end at once, one for each
// (vga_take_owed_retrace).
void vga_note_late_wake(clock_time due, clock_time woke);
bool vga_take_owed_retrace();
// The retraces owed now: they have begun, but the waits have not taken them yet.
int64_t vga_owed_retraces();

// Number of the last retrace that began (counted from the program's start at 0) and when.
int64_t vga_last_retrace();
clock_time vga_last_retrace_time();
clock_time vga_next_retrace_time();
bool vga_in_retrace(clock_time t);

// The 8-bit value a 6-bit DAC component shows as.
inline uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The BIOS default 256-colour palette loaded at every mode set.
const uint8_t* bios_default_palette();
