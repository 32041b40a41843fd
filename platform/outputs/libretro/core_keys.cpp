// The frontend's key codes (SDL 1.2's, as the libretro API numbers them) and pad buttons as the
// emulated keyboard's set-1 keys, on the US layout the BIOS buffer's characters follow.
#include "core_keys.h"

#include "libretro.h"

namespace {

struct key_row {
    unsigned retro_key;
    uint8_t make_code;
    bool extended;
};

// Keys outside the runs of letters, digits and function keys.
const key_row key_rows[] = {
    {RETROK_ESCAPE, 0x01, false},    {RETROK_MINUS, 0x0C, false},       {RETROK_EQUALS, 0x0D, false},
    {RETROK_BACKSPACE, 0x0E, false}, {RETROK_TAB, 0x0F, false},         {RETROK_LEFTBRACKET, 0x1A, false},
    {RETROK_RIGHTBRACKET, 0x1B, false}, {RETROK_RETURN, 0x1C, false},   {RETROK_LCTRL, 0x1D, false},
    {RETROK_SEMICOLON, 0x27, false}, {RETROK_QUOTE, 0x28, false},       {RETROK_BACKQUOTE, 0x29, false},
    {RETROK_LSHIFT, 0x2A, false},    {RETROK_BACKSLASH, 0x2B, false},   {RETROK_COMMA, 0x33, false},
    {RETROK_PERIOD, 0x34, false},    {RETROK_SLASH, 0x35, false},       {RETROK_RSHIFT, 0x36, false},
    {RETROK_KP_MULTIPLY, 0x37, false}, {RETROK_LALT, 0x38, false},      {RETROK_SPACE, 0x39, false},
    {RETROK_CAPSLOCK, 0x3A, false},  {RETROK_NUMLOCK, 0x45, false},     {RETROK_SCROLLOCK, 0x46, false},
    {RETROK_KP_MINUS, 0x4A, false},  {RETROK_KP_PLUS, 0x4E, false},     {RETROK_KP_PERIOD, 0x53, false},
    {RETROK_F11, 0x57, false},       {RETROK_F12, 0x58, false},         {RETROK_KP_ENTER, 0x1C, true},
    {RETROK_RCTRL, 0x1D, true},      {RETROK_KP_DIVIDE, 0x35, true},    {RETROK_RALT, 0x38, true},
    {RETROK_HOME, 0x47, true},       {RETROK_UP, 0x48, true},           {RETROK_LEFT, 0x4B, true},
    {RETROK_RIGHT, 0x4D, true},      {RETROK_END, 0x4F, true},          {RETROK_DOWN, 0x50, true},
    {RETROK_INSERT, 0x52, true},     {RETROK_DELETE, 0x53, true},
};

// a to z, in the order of the alphabet.
const uint8_t letter_codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// The keypad's 0 to 9.
const uint8_t keypad_codes[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

}  // namespace

set1_key find_set1_key(unsigned key)
{
    if (key >= RETROK_a && key <= RETROK_z)
        return {letter_codes[key - RETROK_a], false};
    if (key >= RETROK_1 && key <= RETROK_9)
        return {static_cast<uint8_t>(0x02 + key - RETROK_1), false};
    if (key == RETROK_0)
        return {0x0B, false};
    if (key >= RETROK_KP0 && key <= RETROK_KP9)
        return {keypad_codes[key - RETROK_KP0], false};
    if (key >= RETROK_F1 && key <= RETROK_F10)
        return {static_cast<uint8_t>(0x3B + key - RETROK_F1), false};
    for (const key_row& row : key_rows)
        if (row.retro_key == key)
            return {row.make_code, row.extended};
    return {};
}

int find_part_jump(unsigned key)
{
    if (key == RETROK_PAGEDOWN)
        return 1;
    if (key == RETROK_PAGEUP)
        return -1;
    return 0;
}

// A and Start are Enter and Space, keys that end the credits (any key does); B and Select are
// Escape, which leaves the show where it looks for it; L and R jump a part back and on.
const pad_button pad_buttons[] = {
    {RETRO_DEVICE_ID_JOYPAD_A, 0x1C, 0, "Enter (ends the credits)"},
    {RETRO_DEVICE_ID_JOYPAD_START, 0x39, 0, "Space (ends the credits)"},
    {RETRO_DEVICE_ID_JOYPAD_B, 0x01, 0, "Escape (leaves the show where it looks for it)"},
    {RETRO_DEVICE_ID_JOYPAD_SELECT, 0x01, 0, "Escape"},
    {RETRO_DEVICE_ID_JOYPAD_L, 0, -1, "The part before"},
    {RETRO_DEVICE_ID_JOYPAD_R, 0, 1, "The next part"},
};
const int pad_button_count = static_cast<int>(sizeof pad_buttons / sizeof pad_buttons[0]);
