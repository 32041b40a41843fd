// The emulated VGA: display mode, video memory, DAC, border and the retrace timing that
// defines which picture is frame n. Internal to the platform layer.
#pragma once

#include "clock.h"

#include <cstdint>
#include <vector>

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

// Number of the last retrace that began (counted from the program's start at 0) and when.
int64_t vga_last_retrace();
clock_time vga_last_retrace_time();
clock_time vga_next_retrace_time();
bool vga_in_retrace(clock_time t);

// The 8-bit value a 6-bit DAC component shows as.
inline uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The BIOS default 256-colour palette loaded at every mode set.
const uint8_t* bios_default_palette();
