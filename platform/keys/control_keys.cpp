// The port's control keys: the one table of which press is which control.

#include "control_keys.h"

namespace {

// What must be held with a key for it to be a control.
enum class held : uint8_t {
    any,         // whatever is held
    plain,       // no Ctrl, Alt or logo key (Shift as it may be)
    shift,       // Shift, and no Ctrl, Alt or logo key
    ctrl,        // Ctrl, and no Alt or logo key
    alt,         // Alt, whatever else
};

struct control_entry {
    control_key control;
    SDL_Keycode key;        // 0: by scan code
    SDL_Scancode scancode;  // SDL_SCANCODE_UNKNOWN: by key code
    held modifiers;
};

constexpr SDL_Scancode by_key = SDL_SCANCODE_UNKNOWN;

// In the order they are looked at: the first that matches is the control.
constexpr control_entry controls[] = {
    {control_key::quit, SDLK_q, by_key, held::ctrl},
    {control_key::pause, SDLK_PAUSE, by_key, held::plain},
    {control_key::pause, SDLK_p, by_key, held::plain},
    {control_key::mute, SDLK_m, by_key, held::plain},
    {control_key::volume_down, SDLK_MINUS, by_key, held::plain},
    {control_key::volume_down, SDLK_KP_MINUS, by_key, held::plain},
    {control_key::volume_up, SDLK_PLUS, by_key, held::plain},
    {control_key::volume_up, SDLK_EQUALS, by_key, held::plain},  // plus on the US layout, shifted or not
    {control_key::volume_up, SDLK_KP_PLUS, by_key, held::plain},
    {control_key::help, SDLK_F1, by_key, held::plain},
    {control_key::help, SDLK_QUESTION, by_key, held::plain},
    {control_key::help, SDLK_SLASH, by_key, held::shift},  // "?" on the US layout
    {control_key::crt, SDLK_c, by_key, held::plain},
    {control_key::motion, SDLK_b, by_key, held::plain},
    {control_key::gentle, SDLK_g, by_key, held::plain},
    {control_key::fullscreen, 0, SDL_SCANCODE_F11, held::any},
    {control_key::fullscreen, 0, SDL_SCANCODE_RETURN, held::alt},
    {control_key::screenshot, 0, SDL_SCANCODE_F12, held::any},  // with Shift: the frame itself
    {control_key::next_part, 0, SDL_SCANCODE_PAGEDOWN, held::any},
    {control_key::previous_part, 0, SDL_SCANCODE_PAGEUP, held::any},
    {control_key::seek_back, 0, SDL_SCANCODE_LEFT, held::plain},
    {control_key::seek_forward, 0, SDL_SCANCODE_RIGHT, held::plain},
};

constexpr const char* names[] = {"none", "quit", "pause", "mute", "volume_down", "volume_up", "help", "crt", "motion",
                                 "gentle", "fullscreen", "screenshot", "next_part", "previous_part", "seek_back",
                                 "seek_forward"};
static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(control_key::count));

bool holds(held wanted, uint16_t modifiers)
{
    const bool ctrl = (modifiers & KMOD_CTRL) != 0, alt = (modifiers & KMOD_ALT) != 0;
    const bool logo = (modifiers & KMOD_GUI) != 0, shift = (modifiers & KMOD_SHIFT) != 0;
    switch (wanted) {
    case held::any:
        return true;
    case held::plain:
        return !ctrl && !alt && !logo;
    case held::shift:
        return shift && !ctrl && !alt && !logo;
    case held::ctrl:
        return ctrl && !alt && !logo;
    case held::alt:
        return alt;
    }
    return false;
}

}  // namespace

control_key find_control_key(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers)
{
    for (const control_entry& entry : controls) {
        const bool pressed = entry.key != 0 ? key == entry.key : scancode != by_key && scancode == entry.scancode;
        if (pressed && holds(entry.modifiers, modifiers))
            return entry.control;
    }
    return control_key::none;
}

bool control_key_repeats(control_key control)
{
    return control == control_key::volume_down || control == control_key::volume_up;
}

port_key port_key_of(control_key control)
{
    switch (control) {
    case control_key::quit:
        return port_key::quit;
    case control_key::pause:
        return port_key::pause;
    case control_key::mute:
        return port_key::mute;
    case control_key::volume_down:
        return port_key::volume_down;
    case control_key::volume_up:
        return port_key::volume_up;
    case control_key::help:
        return port_key::help;
    default:
        return port_key::none;
    }
}

const char* name_control_key(control_key control)
{
    const auto i = static_cast<size_t>(control);
    return i < sizeof names / sizeof names[0] ? names[i] : "none";
}
