// The sound side's stream: the blocks the mixer runs ahead into, the stamps they carry and the
// music clock as heard from them; the silent output; and the choice between it and the audio
// device (sound_device.cpp).
#include "sound.h"

#include "machine.h"
#include "sound_heard.h"
#include "sound_stream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace {

enum class output_kind { none, device, silent };

struct mixed_block {
    int frames = 0;
    sound_stamp stamp;
    int16_t data[sound_block_frames * 2];
};

// The queue ahead of the output. It is touched only by the consumer: the device callback,
// the silent output's thread, or in virtual time the main thread.
struct block_queue {
    static constexpr int size = 4;
    mixed_block blocks[size];
    int head = 0;
    int count = 0;
    int read_offset = 0;
    uint64_t mixed = 0;     // frames mixed so far
    uint64_t consumed = 0;  // mixed frames handed to the output so far
    uint64_t silence = 0;   // frames of silence handed over when the mixer had nothing
    uint64_t handed() const { return consumed + silence; }
};

// Where each recent block starts in the stream of mixed frames, with its stamp: enough blocks
// (a tick of the player each, 10 to 20 ms) for what the browser page mixes ahead of what is
// heard and the second its show may run behind, so that the frame it hears is always found.
struct stamp_history {
    static constexpr int size = 256;
    uint64_t first[size] = {};
    sound_stamp stamp[size] = {};
    int next = 0;
    int count = 0;
};

output_kind output = output_kind::none;
uint64_t (*heard_clock)() = nullptr;  // the device's own, if it has one
sound_mixer mixer = nullptr;
block_queue queue;
stamp_history history;

std::atomic<uint32_t> published{0};  // position in the high half, row in the low half
std::atomic<uint64_t> starved{0};
std::atomic<uint64_t> consumed_total{0};
bool held = false;
uint32_t held_value = 0;

std::thread silent_thread;
std::atomic<bool> silent_running{false};
std::mutex silent_lock;  // only for the thread's sleep, which sound_stop cuts short
std::condition_variable silent_wake;
bool silent_nudged = false;  // under silent_lock: wake now, the time to wake has moved
clock_time start_time = 0;

uint32_t pack(sound_stamp s) { return static_cast<uint32_t>(static_cast<uint16_t>(s.position)) << 16 | s.row; }

bool mix_block()
{
    if (queue.count == block_queue::size)
        return false;
    mixed_block& block = queue.blocks[(queue.head + queue.count) % block_queue::size];
    sound_stamp stamp;
    // The silent output in real time plays to nobody: the music only has to advance.
    const bool heard = output != output_kind::silent || clock_is_virtual();
    block.frames = mixer(heard ? block.data : nullptr, sound_block_frames, &stamp);
    if (block.frames <= 0)
        return false;
    block.stamp = stamp;
    ++queue.count;
    history.first[history.next] = queue.mixed;
    history.stamp[history.next] = stamp;
    history.next = (history.next + 1) % stamp_history::size;
    if (history.count < stamp_history::size)
        ++history.count;
    queue.mixed += static_cast<uint64_t>(block.frames);
    return true;
}

// Hands `frames` frames to the output (or drops them when `out` is null); silence where the
// mixer had nothing. Then mixes ahead so the next block is ready.
void consume(int16_t* out, int frames)
{
    while (frames > 0) {
        if (queue.count == 0 && !mix_block()) {
            starved.fetch_add(1, std::memory_order_relaxed);
            if (out)
                std::memset(out, 0, static_cast<size_t>(frames) * 4);
            else if (clock_is_virtual())
                machine_hear(nullptr, frames);
            queue.silence += static_cast<uint64_t>(frames);
            return;
        }
        mixed_block& block = queue.blocks[queue.head];
        const int n = std::min(frames, block.frames - queue.read_offset);
        if (out) {
            std::memcpy(out, block.data + queue.read_offset * 2, static_cast<size_t>(n) * 4);
            out += n * 2;
        } else if (clock_is_virtual()) {
            machine_hear(block.data + queue.read_offset * 2, n);
        }
        queue.read_offset += n;
        queue.consumed += static_cast<uint64_t>(n);
        frames -= n;
        if (queue.read_offset == block.frames) {
            queue.head = (queue.head + 1) % block_queue::size;
            --queue.count;
            queue.read_offset = 0;
        }
    }
    consumed_total.store(queue.consumed, std::memory_order_relaxed);
    while (queue.count < 2 && mix_block()) {
    }
}

// Publishes the stamp of the block that holds frame `heard` of the mixed stream.
void publish(uint64_t heard)
{
    for (int i = 1; i <= history.count; ++i) {
        const int at = (history.next - i + stamp_history::size) % stamp_history::size;
        if (history.first[at] <= heard) {
            published.store(pack(history.stamp[at]), std::memory_order_release);
            return;
        }
    }
}

// With the device's own audio clock: the block heard now, found when the show reads the clock.
// Such a device plays on the show's thread, so the queue is not touched meanwhile.
void publish_heard()
{
    if (!heard_clock || output != output_kind::device || !mixer)
        return;
    const uint64_t heard = heard_clock();
    publish(heard > queue.silence ? heard - queue.silence : 0);
}

// The clock as heard now. Through the audio device: at the show's time where its last wait
// ended (sound_heard.h), once the device has played the music's first frame.
uint32_t heard_value()
{
    uint32_t stamp = 0;
    if (output == output_kind::device && !heard_clock && heard_stamp(machine_waited_until(), &stamp))
        return stamp;
    publish_heard();
    return published.load(std::memory_order_acquire);
}

uint32_t clock_value() { return held ? held_value : heard_value(); }

uint64_t frames_due(clock_time now)
{
    const clock_time elapsed = now > start_time ? now - start_time : 0;
    return static_cast<uint64_t>(elapsed) * sound_rate / 1000000000;
}

// When the silent output next has something to do: when the first block whose stamp differs
// from the clock heard now begins, for the clock changes only there (a block is one tick of
// the player, a row several), or when the blocks mixed ahead run out. With nothing mixed yet
// (the show holds the mixer's lock) it looks again shortly.
clock_time next_silent_wake(clock_time now)
{
    if (queue.count == 0)
        return now + 2000000;
    const uint32_t heard = published.load(std::memory_order_relaxed);
    uint64_t next = queue.handed() + static_cast<uint64_t>(queue.blocks[queue.head].frames - queue.read_offset);
    for (int i = 1; i < queue.count; ++i) {
        const mixed_block& block = queue.blocks[(queue.head + i) % block_queue::size];
        if (pack(block.stamp) != heard)
            break;
        next += static_cast<uint64_t>(block.frames);
    }
    // Rounded up, so that the frame is due when the thread wakes.
    return start_time + static_cast<clock_time>((next * 1000000000 + sound_rate - 1) / sound_rate);
}

void run_silent_output()
{
    std::unique_lock<std::mutex> lock(silent_lock);
    while (silent_running.load(std::memory_order_acquire)) {
        const uint64_t due = frames_due(clock_now());
        if (due > queue.handed())
            consume(nullptr, static_cast<int>(std::min<uint64_t>(due - queue.handed(), 1 << 20)));
        publish(queue.consumed);
        // Sleeps to the next change of the clock; sound_stop, and a pause or its end (which
        // move that moment), wake it at once.
        const clock_time wake = next_silent_wake(clock_now());
        silent_wake.wait_for(lock, std::chrono::nanoseconds(std::max<clock_time>(wake - clock_now(), 0)), [] {
            return !silent_running.load(std::memory_order_acquire) || std::exchange(silent_nudged, false);
        });
    }
}

void reset_stream(sound_mixer m)
{
    mixer = m;
    queue.head = queue.count = queue.read_offset = 0;
    queue.mixed = queue.consumed = queue.silence = 0;
    history = stamp_history{};
    published.store(0);
    heard_forget();
    consumed_total.store(0);
    // The music starts where the show's last wait ended, as in virtual time: the work since
    // (loading the module) does not make it late against the picture.
    start_time = machine_waited_until();
    device_reset_gain();
}

void start_silent_thread()
{
    silent_running.store(true, std::memory_order_release);
    silent_thread = std::thread(run_silent_output);
}

}  // namespace

uint64_t stream_handed() { return queue.handed(); }
uint64_t stream_consumed() { return queue.consumed; }

void stream_consume(int16_t* out, int frames) { consume(out, frames); }

void stream_publish_heard(uint64_t latency)
{
    const uint64_t heard = queue.consumed > latency ? queue.consumed - latency : 0;
    publish(heard);
    heard_note note;
    note.heard = heard;
    note.wall = clock_wall_now();
    // The latest blocks mixed, the ones ahead of the device included, oldest first.
    for (int i = std::min(history.count, heard_note::most); i >= 1; --i) {
        const int at = (history.next - i + stamp_history::size) % stamp_history::size;
        note.first[note.blocks] = history.first[at];
        note.stamp[note.blocks++] = pack(history.stamp[at]);
    }
    clock_stand(heard_take_note(note, clock_now()));
}

void stream_anchor_heard() { heard_anchor(machine_waited_until(), queue.consumed); }

void stream_use_heard_clock(uint64_t (*heard)()) { heard_clock = heard; }

bool sound_open_device()
{
    if (clock_is_virtual() || !device_open())
        return false;
    output = output_kind::device;
    return true;
}

void sound_open_silent() { output = output_kind::silent; }

void sound_start(sound_mixer m)
{
    if (output == output_kind::device) {
        reset_stream(m);
        device_play();
        machine_hold_to_next_wait();
    } else if (output == output_kind::silent) {
        reset_stream(m);
        if (clock_is_virtual())
            machine_music_started();
        if (!clock_is_virtual() && sound_has_threads) {
            machine_hold_to_next_wait();
            start_silent_thread();
        }
    }
}

bool sound_begin_at_wait() { return output == output_kind::device && device_begin(); }

void sound_use_real_time()
{
    // Not set up yet: the driver's detection, in real time, chooses the output itself.
    if (output != output_kind::silent || clock_is_virtual())
        return;
    // The same stream goes on: the queue, its stamps and the clock as heard are kept.
    if (sound_open_device()) {
        device_reset_gain();
        if (mixer) {
            device_play();
            machine_hold_to_next_wait();
        } else {
            clock_release(0);  // the device holds the clock for a music that has not started
        }
        return;
    }
    output = output_kind::silent;
    if (mixer && sound_has_threads) {
        machine_hold_to_next_wait();
        start_silent_thread();
    }
}

void sound_stop()
{
    if (output == output_kind::device) {
        device_stop();
    } else if (silent_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(silent_lock);
            silent_running.store(false, std::memory_order_release);
        }
        silent_wake.notify_all();
        silent_thread.join();
    }
    mixer = nullptr;
}

bool sound_playing() { return mixer != nullptr; }

void sound_close()
{
    if (output == output_kind::device)
        device_close();
    output = output_kind::none;
}

void sound_catch_up(clock_time now)
{
    if (output != output_kind::silent || (!clock_is_virtual() && sound_has_threads) || !mixer)
        return;
    const uint64_t due = frames_due(now);
    while (due > queue.handed())
        consume(nullptr, static_cast<int>(std::min<uint64_t>(due - queue.handed(), 1 << 20)));
    publish(queue.consumed);
}

void sound_reset_clock()
{
    published.store(0);
    heard_forget();
    held = false;
    held_value = 0;
}

void sound_hold_clock(bool hold)
{
    if (hold && !held)
        held_value = heard_value();
    held = hold;
}

int16_t sound_clock_position() { return static_cast<int16_t>(clock_value() >> 16); }
uint16_t sound_clock_row() { return static_cast<uint16_t>(clock_value() & 0xFFFF); }

void sound_set_paused(bool pause)
{
    device_set_paused(pause);
    {
        std::lock_guard<std::mutex> lock(silent_lock);
        silent_nudged = true;
    }
    silent_wake.notify_all();
}

int sound_take_device_apart_ms() { return static_cast<int>(heard_take_moved() * 1000 / sound_rate); }

uint64_t sound_starved_count() { return starved.load(std::memory_order_relaxed); }
uint64_t sound_consumed_frames() { return consumed_total.load(std::memory_order_relaxed); }
