// The emulated keyboard: the controller's data port 60h and the BIOS keyboard buffer.
// Internal to the platform layer.
#pragma once

#include <cstdint>

void keyboard_reset();

// One key event in set-1 scan codes (the make code, without an E0h prefix for the grey keys).
// A press and every auto-repeat is `pressed`; the release is not.
void keyboard_event(uint8_t make_code, bool extended, bool pressed);

// Port 60h: the last scan code byte the controller delivered.
uint8_t keyboard_port();

// The BIOS buffer: 15 keystrokes of (scan code, character).
bool keyboard_buffer_waiting();
// The DOS character read: a keystroke without a character (an extended code) gives 0 and
// then its scan code on the next read.
bool keyboard_char_waiting();
uint8_t keyboard_read_char();

// Names the capture tool accepts: esc, space, enter, lshift, a letter or a digit.
bool keyboard_key_from_name(const char* name, uint8_t* make_code);
