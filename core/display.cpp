// Display and palette services: the mode, frames to video memory, the DAC, fades and retrace waits.

#include "display.h"

#include "platform/machine/pc.h"

#include <cstring>

// Drives a palette-mapped screen through BIOS calls, port writes and a fixed-size copy to video
// memory. Palette bytes go to the DAC ports unscaled, so callers supply units of 0 to 63. The
// fades leave the frame in video memory alone: each step programs all 256 entries and then waits
// two retraces, so a fade blocks its caller for 126 retraces.
void set_video_mode(uint8_t mode)
{
    switch (mode) {
    case 0: bios_set_video_mode(0x03); break;
    case 1: bios_set_video_mode(0x13); break;
    case 2: vesa_set_video_mode(0x101); break;
    default: break;
    }
}

void set_vesa_bank(uint16_t window) { vesa_set_window(window); }

void show_frame(const uint8_t* frame) { std::memcpy(video_memory(), frame, frame_pixels); }

void clear_frame(uint8_t* frame) { std::memset(frame, 0, frame_pixels); }

void set_dac_entry(uint8_t index, const uint8_t* rgb)
{
    // A pixel mask of 0xFF lets every bit of a pixel's index through to the palette.
    port_out(0x3C6, 0xFF);
    port_out(0x3C8, index);
    port_out(0x3C9, rgb[0]);
    port_out(0x3C9, rgb[1]);
    port_out(0x3C9, rgb[2]);
}

void set_palette_block(const uint8_t* palette)
{
    // The index is set once and the DAC advances by itself after every third byte, so an interrupt
    // handler using these ports midway would misplace the remaining colours.
    disable_interrupts();
    port_out(0x3C8, 0);
    for (int i = 0; i < palette_bytes; ++i)
        port_out(0x3C9, palette[i]);
    enable_interrupts();
}

void set_picture_palette(const picture& pic)
{
    for (int i = 0; i < 256; ++i)
        set_dac_entry(static_cast<uint8_t>(i), pic.palette + i * 3);
}

void grey_palette(uint8_t level)
{
    const uint8_t rgb[3] = {level, level, level};
    // The counter runs from 255 down to 0 and the index is the counter minus one, so the
    // last write, at counter 0, goes to entry 255.
    for (int counter = 255; counter >= 0; --counter)
        set_dac_entry(static_cast<uint8_t>(counter - 1), rgb);
}

void black_palette() { grey_palette(0); }

namespace {

void program_working_palette(const uint8_t* working)
{
    for (int i = 0; i < 256; ++i)
        set_dac_entry(static_cast<uint8_t>(i), working + i * 3);
}

}  // namespace

void fade_in(const picture& pic)
{
    black_palette();
    uint8_t working[palette_bytes] = {};
    for (int step = 0; step < 63; ++step) {
        // A component stops at its target: 20 is reached on step 20 and holds for the other 43.
        for (int i = 0; i < palette_bytes; ++i)
            if (working[i] < pic.palette[i])
                ++working[i];
        program_working_palette(working);
        wait_vsync();
        wait_vsync();
    }
}

void fade_in_from_white(const picture& pic)
{
    grey_palette(63);
    uint8_t working[palette_bytes];
    std::memset(working, 63, sizeof working);
    for (int step = 0; step < 63; ++step) {
        for (int i = 0; i < palette_bytes; ++i)
            if (working[i] > pic.palette[i])
                --working[i];
        program_working_palette(working);
        wait_vsync();
        wait_vsync();
    }
}

void fade_out(picture& pic)
{
    for (int step = 0; step < 63; ++step) {
        // The picture's own palette is the working copy; the zero test keeps a finished component
        // from wrapping to 255.
        for (int i = 0; i < palette_bytes; ++i)
            if (pic.palette[i] != 0)
                --pic.palette[i];
        set_picture_palette(pic);
        wait_vsync();
        wait_vsync();
    }
}

void fade_white_to_black()
{
    for (int k = 1; k <= 63; ++k) {
        grey_palette(static_cast<uint8_t>(63 - k));
        wait_vsync();
        wait_vsync();
    }
}

void wait_vsync()
{
    // Waiting out a retrace already in progress makes back-to-back calls span separate retraces.
    wait_until_retrace_over();
    wait_until_retrace();
}

void wait_frames(int count)
{
    for (int i = 0; i < count; ++i)
        wait_vsync();
}

void set_border_colour(uint8_t colour) { bios_set_overscan_colour(colour); }
