// The machine that ties the emulated pieces together: its clocks, touch points and output.

#include "machine.h"
#include "machine_shared.h"

#include "keyboard.h"
#include "output.h"
#include "pc.h"
#include "sound.h"
#include "stats.h"
#include "vga.h"

#include "platform/host/signals.h"
#include "platform/host/unread_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr clock_time pause_poll = 10000000;  // while paused, input is taken every 10 ms

const machine_output no_output{};
const machine_output* output = &no_output;
bool virtual_time = false;
std::atomic<bool> close_requested{false};
bool closing = false;
void (*close_handler)() = nullptr;
int polls_since_wait = 0;
bool paused = false;
clock_time waited_until = 0;  // the show's time where its last wait ended, as virtual time has it
bool held_to_wait = false;    // the clock stands until the show's next wait
bool part_loading = false;    // real time: a part began, and the show has not waited since
constexpr clock_time most_held_to_wait = 5000000000;  // then it goes on all the same
bool hosted = false;

// The output and time the show goes on with once the part named here begins, or (`at` not
// negative) at the first touch point at or after the show's time `at`.
struct part_switch {
    std::string part;
    clock_time at = -1;
    const machine_output* output = nullptr;
    bool real = false;
};
part_switch pending_switch;

// The screen as it stood when a run started at a part went on in real time: the picture the
// part before it left. Until the part changes the screen, its frames are not presented, so
// that the output shows the cleared screen it opened on and never that picture, however long
// the part takes to draw its first one.
struct held_screen {
    bool holding = false;
    std::vector<uint8_t> bytes;  // pixels, DAC, pixel mask, border
};
held_screen held;

void copy_screen(const vga_view& view, std::vector<uint8_t>* bytes)
{
    const size_t pixels = static_cast<size_t>(view.width) * view.height;
    bytes->assign(view.pixels, view.pixels + pixels);
    bytes->insert(bytes->end(), view.dac, view.dac + 768);
    bytes->push_back(view.pixel_mask);
    bytes->push_back(view.border);
}

void hold_screen_at_switch()
{
    const vga_view view = vga_current_view();
    held.holding = view.mode != vga_mode::text;
    if (held.holding)
        copy_screen(view, &held.bytes);
}

}  // namespace

// True while the screen is still the one held at the switch.
bool machine_screen_held(const vga_view& view)
{
    if (!held.holding)
        return false;
    std::vector<uint8_t> now;
    copy_screen(view, &now);
    held.holding = now == held.bytes;
    if (!held.holding)
        held.bytes = std::vector<uint8_t>();
    return held.holding;
}

namespace {

void advance(clock_time now)
{
    vga_catch_up(now);
    sound_catch_up(now);
}

}  // namespace

void machine_wait_for_next_retrace()
{
    machine_wait_point();
    if (!vga_take_owed_retrace())
        vga_sleep_to_next_retrace();
}

namespace {

void start(const machine_output* chosen)
{
    output = chosen ? chosen : &no_output;
    if (!hosted)
        install_exit_signals(machine_request_close);
    vga_reset();
    keyboard_reset();
    waited_until = clock_now();
    held_to_wait = false;
    part_loading = false;
    advance(clock_now());
    if (output->begin)
        output->begin();
}

// Hands the running show over to another output, and from virtual to real time: the clock,
// the retrace schedule and the music go on from where they stand.
void switch_output(const machine_output* chosen, bool real)
{
    output = chosen ? chosen : &no_output;
    const bool to_real = real && virtual_time;
    // The output is set up while the show's time still stands (a window takes tens of
    // milliseconds to open), so that the part's first frames are on time.
    // In text mode (a run that starts before the part's first mode set) the output is left as
    // it is: a window stays open for the mode the part sets.
    if (output->begin)
        output->begin();
    const vga_mode mode = vga_current_view().mode;
    if (output->set_mode && mode != vga_mode::text)
        output->set_mode(mode);
    if (to_real) {
        clock_use_real_time();
        virtual_time = false;
        sound_use_real_time();
        hold_screen_at_switch();
    }
}

// A stall of the process, taken out of the show's time by the clock, goes into the record.
void log_stall()
{
    const clock_time stalled = clock_take_stalled();
    if (stalled <= 0)
        return;
    char fields[48];
    std::snprintf(fields, sizeof fields, "\"ms\":%lld", static_cast<long long>(stalled / 1000000));
    machine_log_event("stall", fields);
}

// The show's time stood from the program's or the music's start to its next wait (through
// the audio device, to the music's first frame heard): the wall time it stood, into the record.
void log_hold()
{
    const clock_time held = clock_take_held();
    if (held <= 0)
        return;
    char fields[48];
    std::snprintf(fields, sizeof fields, "\"ms\":%lld", static_cast<long long>(held / 1000000));
    machine_log_event("held", fields);
}

// The music heard fell behind the show's time (an underrun of the audio device), and the
// show follows it: by how much, into the record.
void log_device_apart()
{
    const int apart = sound_take_device_apart_ms();
    if (apart == 0)
        return;
    char fields[48];
    std::snprintf(fields, sizeof fields, "\"ms\":%d", apart);
    machine_log_event("music_apart", fields);
}

// The jumps to another part and the loop: the parts in running order, the one running now,
// the one asked for (-1: none) and the output the show goes on with there.
struct jump_state {
    std::vector<std::string> parts;
    int current = -1;
    int target = -1;
    clock_time target_time = -1;  // a seek's time (-1: none); the run-up goes on to it
    bool real = true;  // the run-up goes on in real time (in virtual time when asked in it)
    bool loop = false;
    const machine_output* output = nullptr;
};
jump_state jumps;

// Takes input until the pause ends, a close or a jump is asked for; the show's clock stands still.
void stay_paused()
{
    // Only an output that takes input can end a pause.
    if (!output->poll_input)
        return;
    while (paused && !close_requested.load() && jumps.target < 0 && jumps.target_time < 0) {
        clock_sleep_wall(pause_poll);
        output->poll_input();
    }
}

}  // namespace

void machine_start_real(const machine_output* chosen)
{
    // A machine run in virtual time before (a test's) goes on from where its clock stands. The
    // program's first show begins its time here: its frames count from here, as the capture
    // tool's do, however long the process took to get here.
    static bool begun = false;
    if (virtual_time) {
        clock_use_real_time();
        virtual_time = false;
    } else if (!std::exchange(begun, true)) {
        clock_begin_show();
    }
    start(chosen);
    machine_hold_to_next_wait();
}

void machine_hold_to_next_wait()
{
    if (virtual_time)
        return;
    clock_hold(most_held_to_wait);
    held_to_wait = true;
}

void machine_start_at_part(const char* part, const machine_output* chosen, bool real)
{
    machine_start_virtual(nullptr);
    pending_switch = part_switch{part, -1, chosen, real};
}

void machine_start_at_time(clock_time at, const machine_output* chosen, bool real)
{
    machine_start_virtual(nullptr);
    pending_switch = part_switch{std::string(), std::max<clock_time>(at, 0), chosen, real};
}

namespace {

// A run-up to a time goes on with its output once the show's time reaches it. The screen is
// not held: the output shows the show's frames from there on, as they stand.
void switch_at_time()
{
    if (pending_switch.at < 0 || clock_now() < pending_switch.at)
        return;
    const part_switch chosen = pending_switch;
    pending_switch = part_switch{};
    switch_output(chosen.output, chosen.real);
    held = held_screen{};
}

}  // namespace

void machine_part_began(const char* name)
{
    part_loading = !virtual_time;
    for (size_t i = 0; i < jumps.parts.size(); ++i)
        if (jumps.parts[i] == name)
            jumps.current = static_cast<int>(i);
    if (pending_switch.part.empty() || pending_switch.part != name)
        return;
    const part_switch chosen = pending_switch;
    pending_switch = part_switch{};
    switch_output(chosen.output, chosen.real);
}

void machine_set_paused(bool pause)
{
    if (pause == paused)
        return;
    paused = pause;
    clock_set_paused(pause);
    sound_set_paused(pause);
    char fields[48];
    std::snprintf(fields, sizeof fields, "\"wall_ms\":%lld", static_cast<long long>(clock_wall_now() / 1000000));
    machine_log_event(pause ? "pause" : "resume", fields);
}

bool machine_is_paused() { return paused; }

void machine_start_virtual(const machine_output* chosen)
{
    clock_use_virtual_time();
    virtual_time = true;
    start(chosen);
}

bool machine_is_virtual() { return virtual_time; }

const machine_output* machine_chosen_output() { return output; }

bool machine_poll_sleeps() { return polls_since_wait++ > 0; }

void machine_set_close_handler(void (*handler)()) { close_handler = handler; }

void machine_touch()
{
    switch_at_time();
    if (!virtual_time) {
        log_stall();
        log_hold();
        log_device_apart();
    }
    if (output->poll_input)
        output->poll_input();
    if (paused)
        stay_paused();
    if (close_requested.load() && !closing && close_handler) {
        closing = true;
        close_handler();
    }
    // The show leaves the part it is in: the program catches this and runs it again.
    if ((jumps.target >= 0 || jumps.target_time >= 0) && !closing)
        throw show_jump{};
}

void machine_set_parts(const char* const* names, int count, bool loop)
{
    jumps.parts.assign(names, names + count);
    jumps.loop = loop;
}

const char* machine_jump_by(int step)
{
    if (jumps.parts.empty() || jumps.current < 0 || pending_switch.output)
        return nullptr;
    const int target = std::max(0, jumps.current + step);
    if (target >= static_cast<int>(jumps.parts.size()))
        return nullptr;
    jumps.target = target;
    jumps.real = !virtual_time;
    jumps.output = output;
    return jumps.parts[static_cast<size_t>(target)].c_str();
}

clock_time machine_seek_by(clock_time step)
{
    if (jumps.parts.empty() || pending_switch.output)
        return -1;
    const clock_time from = jumps.target_time >= 0 ? jumps.target_time : clock_now();
    jumps.target_time = std::max<clock_time>(0, from + step);
    jumps.target = -1;
    jumps.real = !virtual_time;
    jumps.output = output;
    return jumps.target_time;
}

int machine_part_index() { return jumps.current; }

void machine_begin_jump()
{
    const clock_time at = jumps.target_time;
    const std::string part = at >= 0 ? std::string() : jumps.parts.at(static_cast<size_t>(jumps.target));
    jumps.target = -1;
    jumps.target_time = -1;
    // Whatever the run left midway held: a pause, the music's clock held, a screen held.
    paused = false;
    sound_set_paused(false);
    sound_reset_clock();
    held = held_screen{};
    polls_since_wait = 0;
    if (at >= 0)
        machine_start_at_time(at, jumps.output, jumps.real);
    else
        machine_start_at_part(part.c_str(), jumps.output, jumps.real);
}

void machine_set_hosted(bool host) { hosted = host; }

bool machine_is_hosted() { return hosted; }

void machine_start_again(const machine_output* chosen)
{
    close_requested.store(false);
    closing = false;
    paused = false;
    sound_set_paused(false);
    sound_reset_clock();
    held = held_screen{};
    polls_since_wait = 0;
    pending_switch = part_switch{};
    jumps.target = -1;
    jumps.target_time = -1;
    jumps.current = -1;
    machine_start_virtual(chosen);
}

void show_reached_end()
{
    // A run-up to a time past the show's end goes on with its output at the end, as a player
    // does: the show ends there, or plays again from its beginning with --loop.
    if (pending_switch.at >= 0) {
        pending_switch.at = 0;
        switch_at_time();
    }
    if (!jumps.loop || jumps.parts.empty() || virtual_time)
        return;
    jumps.target = 0;
    jumps.real = true;
    jumps.output = output;
    machine_log_event("loop", "");
    throw show_jump{};
}

void machine_wait_point()
{
    if (!virtual_time)
        stats_waits(clock_now());
    polls_since_wait = 0;
    machine_touch();
    advance(clock_now());
    if (std::exchange(part_loading, false) && !virtual_time)
        vga_owe_retraces_since_wait();
    vga_complete_pending_frame();
}

void machine_sleep_until(clock_time t)
{
    // The clock held to this wait goes on, unless the music begins here through the audio
    // device, which holds it until its first frame is heard; the window takes input meanwhile.
    if (std::exchange(held_to_wait, false) && !sound_begin_at_wait())
        clock_release(0);
    while (!virtual_time && clock_is_held()) {
        clock_wait_released(pause_poll);
        machine_touch();
    }
    const clock_time asleep = clock_now();
    if (output->sleep_until && !virtual_time)
        output->sleep_until(t);
    else
        clock_sleep_until(t);
    const clock_time now = clock_now();
    waited_until = std::max(waited_until, t);
    if (!virtual_time)
        vga_note_late_wake(std::max(t, asleep), now);
    advance(now > t ? now : t);
    machine_touch();
    if (!virtual_time)
        stats_woke(clock_now());
}

clock_time machine_waited_until() { return virtual_time ? clock_now() : waited_until; }

void machine_waited_to(clock_time t) { waited_until = std::max(waited_until, t); }

void machine_request_close() { close_requested.store(true); }

void machine_key_event(uint8_t make_code, bool extended, bool pressed) { keyboard_event(make_code, extended, pressed); }

void machine_end_at_once(int status)
{
    std::fflush(nullptr);
    remove_swap_file();
    if (status != 0 && output_is_unread())
        sound_set_muted(true);  // the message box waits for the user, not with the music going on
    show_unread_failure(status);
    std::_Exit(status);
}

