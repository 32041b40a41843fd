// The credits: a text scrolled upward through a window of the screen, one pixel row a
// retrace, in the font sheet's letters. Ends after the end line, or at the next line when
// any key is waiting (the key stays in the buffer). No Escape poll, no fade.
#include "parts/credits_scroller.h"

#include "core/blit.h"
#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "data/resources.h"
#include "parts/parts.h"
#include "platform/machine/pc.h"

#include <cstring>

// Only letters draw; everything else below 'A' (and '[' .. '`', '{' .. '~') is a gap.
constexpr char credits_text[credits_lines][credits_line_bytes] = {
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "the quobind contribution to the",
    "                               ",
    "    great TOLVADE demo compo   ",
    "                               ",
    "                               ",
    "here goes some credits         ",
    "                               ",
    "                               ",
    "code                   Doc Haze",
    "                               ",
    "graphics                  Vexel",
    "                          Prism",
    "                        Mr Pink",
    "                               ",
    "music                   Jazzbox",
    "                               ",
    "ideas                    Fluxor",
    "                       Doc Haze",
    "                        Jazzbox",
    "                               ",
    "special thanks       JP Mikkers",
    "                        gnu gcc",
    "                  sdl and cmake",
    "                            YOU",
    "                               ",
    "  btw it is our first PC demo  ",
    "  whole demo coded in gnu gcc  ",
    "                               ",
    "   VOTE for it it is not bad   ",
    "                               ",
    "                               ",
    "  see ya in our next releases  ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "                               ",
    "*                              ",
};

namespace {

// Every line is 31 characters; the last one is the end line.
constexpr bool credits_well_formed()
{
    for (const auto& line : credits_text)
        for (int i = 0; i < credits_line_bytes; ++i)
            if ((line[i] == '\0') != (i == credits_line_bytes - 1))
                return false;
    return credits_text[credits_lines - 1][0] == '*';
}

constexpr int end_of_text = 999;
constexpr uint8_t text_row = 182;    // glyph tops, in the band the scroll has emptied
constexpr int steps_per_line = 18;   // 16 rows of letters and 2 of gap
constexpr int window_offset = 16 * frame_width;   // screen row 16
constexpr int window_bytes = 168 * frame_width;   // buffer rows 0..167 on screen rows 16..183

// Program-wide, so draw_text_line reaches them; the counter is never reset.
picture font;
uint8_t* font_pixels = nullptr;
uint8_t* scroll_buffer = nullptr;
int32_t line_counter = 0;

}  // namespace

void reset_credits_lines() { line_counter = 0; }

void scroll_step(uint8_t* buffer)
{
    disable_interrupts();
    wait_vsync();
    std::memcpy(video_memory() + window_offset, buffer, window_bytes);
    std::memmove(buffer, buffer + frame_width, frame_pixels - frame_width);
    enable_interrupts();
}

void draw_text_line(const char* line, uint8_t row)
{
    if (line[0] == '*') {
        line_counter = end_of_text;
        return;
    }
    int x = 30;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(line); *c; ++c) {
        x += 8;
        int cell;
        if (*c >= 'a')
            cell = *c - 'a';
        else if (*c >= 'A')
            cell = *c - 'A';
        else
            continue;
        const uint32_t left = static_cast<uint32_t>(8 * cell);
        blit_transparent(left, 0, left + 7, 15, x, row, font_pixels, scroll_buffer);
    }
}

void part_credits_scroller()
{
    static_assert(credits_well_formed());
    set_video_mode(1);
    font_pixels = allocate_frame();
    font.pixels = font_pixels;
    scroll_buffer = allocate_frame();
    clear_frame(scroll_buffer);
    stage_resource(font_sheet.data, font_sheet.length);
    load_pcx(swap_file_name, font, 1);
    drain_keyboard();

    for (;;) {
        // A waiting key ends the part; it is left in the buffer.
        if (dos_key_waiting())
            break;
        if (line_counter == end_of_text)
            break;
        const int32_t n = line_counter++;
        draw_text_line(credits_text[n], text_row);
        for (int step = 0; step < steps_per_line; ++step)
            scroll_step(scroll_buffer);
    }

    free_buffer(font_pixels);
    free_buffer(scroll_buffer);
}
