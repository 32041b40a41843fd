// The port's control keys, one table for every output that takes its keys from SDL (the
// window, and the browser page through its script): which press is which control. Each output
// then does the control its own way; the port's keys among them (port_keys.h) alike in both.
#pragma once

#include "port_keys.h"

#include <SDL.h>

#include <cstdint>

enum class control_key : uint8_t {
    none, quit, pause, mute, volume_down, volume_up, help,  // the port's keys (port_key)
    crt, motion, gentle, fullscreen, screenshot, next_part, previous_part, seek_back, seek_forward,
    count
};

// The control a press stands for, by the key it types (`key`: M is the key that types m,
// whatever the layout) or where it lies (`scancode`: the arrows, Page Up and Down, the function
// keys), and the modifiers held; none when the press is the show's. SDL_SCANCODE_UNKNOWN or a
// key code of 0 match nothing on that side.
control_key find_control_key(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers);

// Held down, only the volume keys go on stepping; the others act once a press.
bool control_key_repeats(control_key control);

// The port's key a control is, or none for the outputs' own controls.
port_key port_key_of(control_key control);

// A control's name ("pause", "seek_forward"...), as the page's script and the tests know it.
const char* name_control_key(control_key control);
