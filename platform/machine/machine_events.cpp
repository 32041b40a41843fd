// The machine's word to its output: retraces, complete frames, mode and border changes, the
// music, and the record of what ran when.
#include "machine.h"
#include "machine_shared.h"
#include "sound.h"
#include "vga.h"

#include <cstdio>

// Passes what the emulated card and the sound report on to the callbacks of the output in use,
// looked up at each call so that a switch of output takes effect at once; a null callback is
// skipped. Mode changes, border changes and control keys also become record lines through
// machine_log_event.
vga_view machine_current_view() { return vga_current_view(); }

bool machine_music_playing() { return sound_playing(); }

void machine_retrace_began(int64_t n)
{
    if (machine_chosen_output()->retrace_began)
        machine_chosen_output()->retrace_began(n);
}

void machine_frame_complete(int64_t n)
{
    // Tested first because the held-screen check copies the whole screen and can end the hold.
    if (!machine_chosen_output()->present)
        return;
    const vga_view view = vga_current_view();
    // The first frame that differs from the held picture ends the hold and is itself presented.
    if (!machine_screen_held(view))
        machine_chosen_output()->present(n, view, vga_last_retrace_time(), vga_next_retrace_time());
}

void machine_mode_changed(int mode)
{
    char fields[32];
    std::snprintf(fields, sizeof fields, "\"mode\":%d", mode);
    machine_log_event("mode", fields);
    if (machine_chosen_output()->set_mode)
        machine_chosen_output()->set_mode(static_cast<vga_mode>(mode));
}

void machine_border_changed(uint8_t colour)
{
    char fields[32];
    std::snprintf(fields, sizeof fields, "\"colour\":%d", colour);
    machine_log_event("border", fields);
}

void machine_music_started()
{
    if (machine_chosen_output()->music_started)
        machine_chosen_output()->music_started();
}

void machine_hear(const int16_t* frames, int count)
{
    if (machine_chosen_output()->hear)
        machine_chosen_output()->hear(frames, count);
}

void machine_log_event(const char* event, const char* fields)
{
    if (!machine_chosen_output()->log)
        return;
    char line[512];
    // `fields` must not be null; when empty, its comma is dropped too. Mode 3 at retrace 12 gives
    // "event":"mode","frame":12,"mode":3. Text beyond 511 characters is cut.
    std::snprintf(line, sizeof line, "\"event\":\"%s\",\"frame\":%lld%s%s", event,
                  static_cast<long long>(vga_last_retrace()), fields[0] ? "," : "", fields);
    machine_chosen_output()->log(line);
}

void machine_log_control(const char* name)
{
    char fields[64];
    std::snprintf(fields, sizeof fields, "\"name\":\"%s\"", name);
    machine_log_event("control", fields);
}

