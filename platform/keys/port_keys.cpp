// The port's own keys, the same in the window and the browser page.

#include "port_keys.h"

#include "control_keys.h"

#include "port_status.h"

#include "platform/machine/output.h"
#include "platform/machine/sound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Level k of the ladder is 100 x 10^(-k/20): on the cubic volume scale, each step is 3 dB.
constexpr int ladder_steps = 20;
constexpr uint64_t volume_shown_ms = 2000;

float ladder_level(int k) { return static_cast<float>(100.0 * std::pow(10.0, -k / 20.0)); }

uint64_t volume_changed_at = 0;
bool volume_changed = false;

void show_volume(uint64_t now_ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "volume %ld%%", std::lround(sound_volume()));
    show_status(status_kind::sound, text, now_ms);
}

}  // namespace

port_key find_port_key(SDL_Keycode key, uint16_t modifiers)
{
    return port_key_of(find_control_key(key, SDL_SCANCODE_UNKNOWN, modifiers));
}

float step_volume(float percent, int direction)
{
    constexpr float same = 0.5f;  // a level within half a percent (as the title rounds) is the level itself
    if (direction > 0) {
        for (int k = ladder_steps; k >= 0; --k)
            if (ladder_level(k) > percent + same)
                return ladder_level(k);
        return 100;
    }
    for (int k = 0; k <= ladder_steps; ++k)
        if (ladder_level(k) < percent - same)
            return ladder_level(k);
    return 0;
}

void apply_port_key(port_key key, uint64_t now_ms)
{
    switch (key) {
    case port_key::quit:
        machine_request_close();
        break;
    case port_key::pause:
        machine_set_paused(!machine_is_paused());
        show_status(status_kind::pause, machine_is_paused() ? "paused" : "playing", now_ms);
        if (machine_is_paused())
            hold_pause_status();
        break;
    case port_key::help:
        toggle_key_help();
        break;
    case port_key::mute:
        sound_set_muted(!sound_muted());
        show_status(status_kind::sound, sound_muted() ? "sound muted" : "sound on", now_ms);
        break;
    case port_key::volume_down:
    case port_key::volume_up:
        // A step while muted unmutes: the viewer wants to hear the level chosen.
        sound_set_muted(false);
        sound_set_volume(step_volume(sound_volume(), key == port_key::volume_up ? 1 : -1));
        volume_changed = true;
        volume_changed_at = now_ms;
        show_volume(now_ms);
        break;
    case port_key::none:
        break;
    }
}

void describe_port_state(uint64_t now_ms, char* text, size_t size)
{
    if (size == 0)
        return;
    text[0] = '\0';
    auto add = [&](const char* part) {
        const size_t used = std::strlen(text);
        std::snprintf(text + used, size - used, "%s%s", used ? ", " : "", part);
    };
    if (machine_is_paused())
        add("paused");
    if (sound_muted())
        add("muted");
    if (volume_changed && now_ms - volume_changed_at < volume_shown_ms) {
        char volume[32];
        std::snprintf(volume, sizeof volume, "volume %ld%%", std::lround(sound_volume()));
        add(volume);
    }
    // A screenshot that could not be written says so here too, for a moment.
    const char* shot = current_status_of(status_kind::screenshot, now_ms);
    if (shot && std::strncmp(shot, "screenshot not saved", 20) == 0)
        add(shot);
}
