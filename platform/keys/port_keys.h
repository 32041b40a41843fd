// The port's own keys, the same in every output that takes its keys from SDL (the window, the
// browser page): the quit key, pause, mute and the volume. They are the platform's: an output
// consumes them, and they never reach the emulated keyboard's port or buffer.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

enum class port_key : uint8_t { none, quit, pause, mute, volume_down, volume_up, help };

// The port key a key press stands for, by the key it types (M is the key that types m,
// whatever the layout) and the modifiers held: Ctrl+Q quits; Pause and P pause; M mutes;
// minus and plus, on the main keys or the keypad, step the volume; F1 or "?" shows and hides
// the key help. Ctrl, Alt or a logo key held with the others leaves them to the show. They
// are the port's share of the control keys' table (control_keys.h).
port_key find_port_key(SDL_Keycode key, uint16_t modifiers);

// Does what the key stands for: quit asks for the exit path at the next touch point (as
// closing the window does), pause and mute toggle, the volume steps.
void apply_port_key(port_key key, uint64_t now_ms);

// The volume's ladder of 3 dB steps: 100, 89.1, 79.4, 70.8 ... 11.2, 10 (-60 dB), then 0. The
// next level up (direction > 0) or down from `percent`, which need not be on the ladder.
float step_volume(float percent, int direction);

// What the port's state is, for a window title: "paused", "muted", the volume for two
// seconds after it changed ("volume 71%"), a screenshot that could not be written for two
// seconds, joined by ", "; empty when there is nothing to show. Each change of the state is
// also a line of the status overlay (port_status.h).
void describe_port_state(uint64_t now_ms, char* text, size_t size);
