// The credits scroller's text and its line drawer, for the part and its tests.
#pragma once

#include <cstdint>

constexpr int credits_lines = 50;
constexpr int credits_line_bytes = 32;   // 31 characters and a terminating zero

extern const char credits_text[credits_lines][credits_line_bytes];

// Draws one line of text with the font's 8x16 letters into the scroll buffer, glyph tops at
// `row`; character i at columns 38 + 8i .. 45 + 8i. A line starting with '*' draws nothing
// and marks the end of the text.
void draw_text_line(const char* line, uint8_t row);

// The line counter from its first line again, as at the program's start (it is never reset
// by the part itself).
void reset_credits_lines();

// One retrace: the window of the scroll buffer shown, then the whole buffer moved up one row
// (row 199 keeps its content). Held clear of the music's clock from before the wait until
// both copies are done.
void scroll_step(uint8_t* buffer);
