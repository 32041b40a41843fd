// The libretro core's output: the show's thread and the frontend's take turns (a handoff under
// one lock), each frame is kept as the frontend's pixels when the machine presents it, and it is
// handed over once the music heard up to its end has been mixed, with exactly that music: the
// samples of the show's clock from the last frame's end to this one's, counted on the clock so
// that no fraction of a sample is lost over a run. With blended motion the turns follow the
// refreshes of the frontend's display instead, each with the music up to its scan-out.
#include "core_output.h"

#include "platform/host/swap_file.h"
#include "platform/machine/output.h"
#include "platform/machine/sound.h"
#include "platform/machine/vga_view.h"
#include "platform/picture/compose.h"
#include "platform/picture/kept_frames.h"
#include "platform/picture/scale.h"
#include "platform/picture/screen_hash.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Thrown at the show's next touch point when the frontend ends it (unload, reset).
struct show_stopped {};

struct pending_frame {
    core_frame frame;
    clock_time until = 0;  // when the next retrace begins: the end of the frame's time
};

struct key_event {
    uint8_t make_code;
    bool extended;
    bool pressed;
    int jump;  // nonzero: a jump of that many parts, no key
};

// The turns: under `lock`, `show_turn` says whose it is.
std::mutex lock;
std::condition_variable turn_changed;
bool show_turn = false;
bool show_done = true;    // the thread has ended (or never started)
bool stop_asked = false;  // the frontend ends the show at its next touch point
std::thread show_thread;

// The show's side; touched by the show's thread, and by the frontend's between turns.
core_frame* handed = nullptr;  // where the turn's frame goes
bool handed_any = false;
std::deque<pending_frame> pending;
std::vector<int16_t> heard;  // the music from sample `delivered` to `stream_end`
int64_t delivered = 0;       // samples on the show's clock, from its start
int64_t stream_end = 0;
std::atomic<bool> crt{false};
compose_plan crt_plan_state;

// Blended motion: a turn for each refresh of the frontend's display, which shows the frames
// kept as the window does (presentation.h), the one before mixed in between two frames.
double display_rate = 0;       // 0: a turn for each frame of the show
clock_time display_period = 0;
clock_time next_refresh = 0;   // the scan-out of the refresh the next turn gives
kept_frames kept;
presentation rule;
uint32_t mode_sets = 0;

std::mutex keys_lock;
std::vector<key_event> keys;

int64_t sample_at(clock_time t) { return t <= 0 ? 0 : t * sound_rate / 1000000000; }

// The show's turn ends: the frontend goes on; the show waits for its next turn.
void end_show_turn()
{
    std::unique_lock<std::mutex> held(lock);
    show_turn = false;
    turn_changed.notify_all();
    turn_changed.wait(held, [] { return show_turn; });
    if (stop_asked)
        throw show_stopped{};
}

// Hands a frame over with the music up to sample `end`, and waits for the next turn.
void hand_over(core_frame&& frame, int64_t end)
{
    const int64_t count = std::clamp<int64_t>(end - delivered, 0, stream_end - delivered);
    *handed = std::move(frame);
    handed->audio.assign(heard.begin(), heard.begin() + count * 2);
    heard.erase(heard.begin(), heard.begin() + count * 2);
    delivered += count;
    handed_any = true;
    end_show_turn();
}

void hand_oldest(int64_t end)
{
    core_frame frame = std::move(pending.front().frame);
    pending.pop_front();
    hand_over(std::move(frame), end);
}

void add_silence_to(int64_t end)
{
    if (end > stream_end) {
        heard.resize(heard.size() + static_cast<size_t>(end - stream_end) * 2, 0);
        stream_end = end;
    }
}

void core_begin()
{
    pending.clear();
    heard.clear();
    delivered = stream_end = sample_at(clock_now());
    kept = kept_frames{};
    rule = presentation{};
    next_refresh = clock_now() + display_period;
}

double mode_hz(vga_mode mode)
{
    const int64_t clocks = mode == vga_mode::mode_640x480 ? vga_clocks_640x480 : vga_clocks_320x200;
    return static_cast<double>(vga_pixel_clock_hz) / static_cast<double>(clocks);
}

// The picture as the frontend takes it: the mode's size, or the CRT look's.
void draw_frame(const shown_picture& shown, core_frame& frame)
{
    frame.shown = true;
    frame.fingerprint = hash_screen(shown.frame);
    if (shown.crt) {
        frame.width = crt_width;
        frame.height = crt_height;
        frame.pixels.resize(static_cast<size_t>(crt_width) * crt_height);
        draw_crt_picture(shown, colour_map{}, crt_plan_state, reinterpret_cast<uint8_t*>(frame.pixels.data()),
                         crt_width, crt_height, crt_width * 4);
        return;
    }
    const vga_view& view = shown.frame;
    uint32_t colours[256];
    make_output_colours(view, colour_map{}, colours);
    frame.width = view.width;
    frame.height = view.height;
    frame.pixels.resize(static_cast<size_t>(view.width) * view.height);
    if (shown.older_weight > 0) {
        uint32_t older_colours[256];
        make_output_colours(shown.older, colour_map{}, older_colours);
        mix_screens(shown.older, older_colours, view, colours, shown.older_weight, frame.pixels.data());
        return;
    }
    for (size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = colours[view.pixels[i]];
}

void core_set_mode(vga_mode) { ++mode_sets; }

void core_present(int64_t n, const vga_view& view, clock_time shown_from, clock_time shown_until)
{
    if (view.mode == vga_mode::text)
        return;
    if (display_rate > 0) {
        keep_frame(kept, n, view, shown_from, shown_until, mode_sets);
        return;
    }
    pending_frame frame;
    shown_picture shown;
    shown.frame = view;
    shown.crt = crt.load();
    draw_frame(shown, frame.frame);
    frame.frame.hz = mode_hz(view.mode);
    frame.until = shown_until;
    pending.push_back(std::move(frame));
}

// Blended motion: the refresh that scans out at next_refresh, with the music up to then.
void hand_refresh()
{
    const refresh_picture picture =
        choose_refresh_picture(kept, rule, next_refresh, static_cast<double>(display_period), true);
    core_frame frame;
    if (picture.frame) {
        shown_picture shown = picture.shown();
        shown.crt = crt.load();
        draw_frame(shown, frame);
        frame.hz = display_rate;
    }
    const int64_t end = sample_at(next_refresh);
    next_refresh += display_period;
    hand_over(std::move(frame), end);
}

void core_music_started() { add_silence_to(sample_at(clock_now())); }

void core_hear(const int16_t* frames, int count)
{
    if (frames)
        heard.insert(heard.end(), frames, frames + static_cast<size_t>(count) * 2);
    else
        heard.resize(heard.size() + static_cast<size_t>(count) * 2, 0);
    stream_end += count;
}

void take_keys()
{
    std::vector<key_event> taken;
    {
        std::lock_guard<std::mutex> held(keys_lock);
        taken.swap(keys);
    }
    for (const key_event& key : taken)
        if (key.jump)
            machine_jump_by(key.jump);
        else
            machine_key_event(key.make_code, key.extended, key.pressed);
}

// At every touch point: the frontend's keys, then each kept frame whose music is all mixed.
void core_poll_input()
{
    take_keys();
    // Before the music starts (the title picture) and after it stops, what is heard is silence.
    if (!machine_music_playing())
        add_silence_to(sample_at(clock_now()));
    while (!pending.empty() && stream_end >= sample_at(pending.front().until))
        hand_oldest(sample_at(pending.front().until));
    while (display_rate > 0 && clock_now() >= next_refresh && stream_end >= sample_at(next_refresh))
        hand_refresh();
}

// The exit path: the frames kept go over with what music there is, the last with all of it.
void core_finish(int)
{
    while (!pending.empty())
        hand_oldest(pending.size() == 1 ? stream_end : sample_at(pending.front().until));
    if (stream_end > delivered)
        hand_over(core_frame{}, stream_end);
}

const machine_output core_output{
    .set_mode = core_set_mode,
    .present = core_present,
    .poll_input = core_poll_input,
    .music_started = core_music_started,
    .hear = core_hear,
    .finish = core_finish,
    .begin = core_begin,
};

void run_show(bool with_title)
{
    {
        std::unique_lock<std::mutex> held(lock);
        turn_changed.wait(held, [] { return show_turn; });
        if (stop_asked)
            return;
    }
    machine_start_again(&core_output);
    run_core_show(with_title);
}

void show_main(bool with_title)
{
    try {
        run_show(with_title);
    } catch (const show_exit&) {
    } catch (const show_stopped&) {
    }
    // Left midway or ended, the next start finds the show as at the program's start.
    reset_core_show();
    remove_swap_file();
    std::lock_guard<std::mutex> held(lock);
    show_done = true;
    show_turn = false;
    turn_changed.notify_all();
}

// The frontend's turn ends: the show runs until it hands a frame over or ends.
void give_show_turn()
{
    std::unique_lock<std::mutex> held(lock);
    show_turn = true;
    turn_changed.notify_all();
    turn_changed.wait(held, [] { return !show_turn; });
}

}  // namespace

void core_start_show(bool with_title, double display_hz)
{
    core_stop_show();
    display_rate = display_hz;
    display_period = display_hz > 0 ? static_cast<clock_time>(1e9 / display_hz + 0.5) : 0;
    machine_set_hosted(true);
    stop_asked = false;
    show_done = false;
    show_turn = false;
    show_thread = std::thread(show_main, with_title);
}

bool core_run_frame(core_frame* frame)
{
    if (show_done)
        return false;
    handed = frame;
    handed_any = false;
    give_show_turn();
    handed = nullptr;
    return handed_any;
}

void core_stop_show()
{
    if (!show_thread.joinable())
        return;
    if (!show_done) {
        stop_asked = true;
        give_show_turn();
    }
    show_thread.join();
    std::lock_guard<std::mutex> held(keys_lock);
    keys.clear();
}

bool core_show_running() { return !show_done; }

void core_key_event(uint8_t make_code, bool extended, bool pressed)
{
    std::lock_guard<std::mutex> held(keys_lock);
    keys.push_back({make_code, extended, pressed, 0});
}

void core_jump(int step)
{
    std::lock_guard<std::mutex> held(keys_lock);
    keys.push_back({0, false, false, step});
}

void core_set_crt(bool on) { crt.store(on); }
