// What an output sees of the emulated VGA: the card's timing, its modes, and the view of the
// screen (pixels, DAC, mask, border) that the machine hands its output. Nothing here changes
// the card; its ports and retraces are the machine's own (vga.h).
#pragma once

#include "clock.h"

#include <cstdint>
#include <numeric>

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

// The 8-bit value a 6-bit DAC component shows as.
inline uint8_t dac_to_8bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The BIOS default 256-colour palette loaded at every mode set.
const uint8_t* bios_default_palette();
