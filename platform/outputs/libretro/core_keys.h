// The frontend's keys and pad as the show's: a libretro key code as the set-1 scan code of the
// emulated keyboard's key, and the pad's buttons as keys (Escape and keys that end the credits)
// or as the port's own part jumps. Internal to the platform layer.
#pragma once

#include <cstdint>

struct set1_key {
    uint8_t make_code = 0;  // 0: no key of the emulated keyboard
    bool extended = false;  // a grey key, E0h-prefixed
};

// The key of a standard keyboard that the frontend's key code names.
set1_key find_set1_key(unsigned retro_key);

// The port's own keys a frontend's keyboard has: Page Down and Page Up jump to the next part and
// the one before (+1, -1); 0 for every other key, which goes to the show.
int find_part_jump(unsigned retro_key);

// The pad's buttons: each stands for a key of the emulated keyboard, or for a part jump.
struct pad_button {
    unsigned id;       // RETRO_DEVICE_ID_JOYPAD_*
    uint8_t make_code; // 0: a jump
    int jump;
    const char* description;
};
extern const pad_button pad_buttons[];
extern const int pad_button_count;
