// The emulated keyboard: the controller's data port 60h and the BIOS keyboard buffer.

#include "keyboard.h"

#include <cstring>

namespace {

// US layout, set-1 make codes 00h..39h: the character unshifted and shifted (0: none).
const char normal_chars[0x3A + 1] =
    "\0\x1b" "1234567890-=\b\t" "qwertyuiop[]\r\0" "asdfghjkl;'`\0\\" "zxcvbnm,./\0*\0 ";
// Both tables are indexed by make code. The literals hold 58 characters and the terminating zero
// fills index 3Ah, so that code finds no character. The pieces stay separate because a digit
// written straight after \x1b would be read as part of the escape.
const char shifted_chars[0x3A + 1] =
    "\0\x1b" "!@#$%^&*()_+\b\t" "QWERTYUIOP{}\r\0" "ASDFGHJKL:\"~\0|" "ZXCVBNM<>?\0*\0 ";

constexpr uint8_t left_shift = 0x2A, right_shift = 0x36, control = 0x1D, alt = 0x38;
constexpr uint8_t caps_lock = 0x3A, num_lock = 0x45, scroll_lock = 0x46;

struct keyboard_state {
    uint8_t port = 0;
    // Empty when head equals tail; head is the next slot to read, tail the next to write.
    uint16_t buffer[16] = {};  // scan code << 8 | character; one slot stays free, as in the BIOS
    int head = 0;
    int tail = 0;
    bool shift_left = false, shift_right = false, ctrl = false, alt_down = false, caps = false;
    // Set once a key without a character has been read as 0; the next read then gives
    // pending_scan.
    bool extended_pending = false;
    uint8_t pending_scan = 0;
};

keyboard_state kb;

void buffer_put(uint8_t scan, uint8_t character)
{
    // With head 0 and tail 15, next wraps to 0 and the key is dropped, so 15 keystrokes fit.
    const int next = (kb.tail + 1) % 16;
    if (next == kb.head)
        return;  // full: the keystroke is lost
    kb.buffer[kb.tail] = static_cast<uint16_t>(scan << 8 | character);
    kb.tail = next;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character the BIOS stores for a press, or -1 when the key adds nothing.
int character_for(uint8_t code, bool extended)
{
    if (extended) {
        if (code == 0x1C)
            return '\r';
        if (code == 0x35)
            return '/';
        return code >= 0x47 && code <= 0x53 ? 0 : -1;  // the grey cursor and editing keys
    }
    // Tested before the range 47h..53h below, which would give these two keys 0.
    if (code == 0x4A)
        return '-';
    if (code == 0x4E)
        return '+';
    // Codes past the tables must leave here, before the lookup. A result of 0 is still stored,
    // with its scan code: F1 becomes 3B00h.
    if (code > 0x3A)
        return (code >= 0x3B && code <= 0x44) || (code >= 0x47 && code <= 0x53 && code != num_lock) ? 0 : -1;
    const char base = normal_chars[code];
    if (base == 0)
        return -1;
    if (kb.alt_down)
        return 0;
    bool shifted = kb.shift_left || kb.shift_right;
    // Caps lock inverts shift for letters only, so with both on, A gives "a" while 1 still gives
    // "!".
    if (is_letter(base) && kb.caps)
        shifted = !shifted;
    const char c = shifted ? shifted_chars[code] : base;
    // Ctrl+C gives 3 in either case, as the mask drops the case bit.
    if (kb.ctrl && is_letter(c))
        return (c & 0x1F);
    return static_cast<unsigned char>(c);
}

// True means the key is used up here and puts nothing in the buffer.
bool track_modifier(uint8_t code, bool extended, bool pressed)
{
    switch (code) {
    // An extended 2Ah is the keyboard's own fake shift around grey keys, so it is swallowed
    // without touching the shift state.
    case left_shift: if (!extended) kb.shift_left = pressed; return true;
    case right_shift: kb.shift_right = pressed; return true;
    case control: kb.ctrl = pressed; return true;
    case alt: kb.alt_down = pressed; return true;
    case caps_lock: if (pressed) kb.caps = !kb.caps; return true;
    case num_lock:
    case scroll_lock: return !extended;
    default: return false;
    }
}

}  // namespace

void keyboard_reset() { kb = keyboard_state{}; }

void keyboard_event(uint8_t make_code, bool extended, bool pressed)
{
    // The port shows every event, modifiers and releases included: A gives 1Eh down and 9Eh up.
    kb.port = static_cast<uint8_t>(pressed ? make_code : make_code | 0x80);
    // Tracking runs first so that a release still clears its modifier.
    if (track_modifier(make_code, extended, pressed) || !pressed)
        return;
    const int character = character_for(make_code, extended);
    if (character >= 0)
        buffer_put(make_code, static_cast<uint8_t>(character));
}

uint8_t keyboard_port() { return kb.port; }

bool keyboard_buffer_waiting() { return kb.head != kb.tail; }

bool keyboard_char_waiting() { return kb.extended_pending || keyboard_buffer_waiting(); }

// A key without a character takes two reads: F1 gives 0, then 3Bh. An empty buffer also gives 0,
// so ask keyboard_char_waiting first.
uint8_t keyboard_read_char()
{
    if (kb.extended_pending) {
        kb.extended_pending = false;
        return kb.pending_scan;
    }
    if (!keyboard_buffer_waiting())
        return 0;
    const uint16_t key = kb.buffer[kb.head];
    kb.head = (kb.head + 1) % 16;
    const uint8_t character = static_cast<uint8_t>(key & 0xFF);
    if (character == 0) {
        kb.extended_pending = true;
        kb.pending_scan = static_cast<uint8_t>(key >> 8);
    }
    return character;
}

bool keyboard_key_from_name(const char* name, uint8_t* make_code)
{
    struct named_key { const char* name; uint8_t code; };
    static const named_key named[] = {{"esc", 0x01}, {"space", 0x39}, {"enter", 0x1C}, {"lshift", 0x2A}};
    for (const named_key& key : named)
        if (std::strcmp(name, key.name) == 0) {
            *make_code = key.code;
            return true;
        }
    if (std::strlen(name) != 1)
        return false;
    // Capitals are folded, so "A" and "a" both give 1Eh, without a shift.
    const char c = name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] - 'A' + 'a') : name[0];
    for (uint8_t code = 0x02; code <= 0x35; ++code)
        if (normal_chars[code] == c && (is_letter(c) || (c >= '0' && c <= '9'))) {
            *make_code = code;
            return true;
        }
    return false;
}
