// The music clock as heard through the audio device, as the show reads it (sound_heard.h).
#include "sound_heard.h"

#include "sound.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// How far the device may fall behind the show's time, and for how long, before the show
// stands for it: its callbacks come some milliseconds late on a busy machine, and catch up.
// Longer is an underrun, which the device plays late. Ahead it is not followed: a sound
// server whose buffer grows (PulseAudio's, after an underrun) takes frames early that it
// plays no sooner, and a card's clock drifts by a few milliseconds over the whole show.
constexpr int64_t most_behind = sound_rate * 3 / 100;  // 30 ms
constexpr clock_time behind_for = 100000000;           // 100 ms

// Under the lock: the last note, and the anchor (the frame heard at a show's time), which the
// show's thread sets at the music's start.
std::mutex lock;
heard_note last;
bool noted = false;
clock_time anchor_show = 0;
uint64_t anchor_frame = 0;
clock_time apart_since = -1;  // the wall time the device has been behind since; -1: it is not
clock_time standing_until = -1;  // the wall time the show stands until, to let the device catch up
int64_t moved = 0;            // frames the device was found behind by, since heard_take_moved
uint64_t read_frame = 0;      // the frame the show read last: the clock as heard never goes back

uint64_t frames_in(clock_time t) { return static_cast<uint64_t>(t > 0 ? t : 0) * sound_rate / 1000000000; }

uint64_t frame_by_show(clock_time show) { return anchor_frame + frames_in(show - anchor_show); }

}  // namespace

clock_time heard_take_note(const heard_note& note, clock_time show)
{
    std::lock_guard<std::mutex> guard(lock);
    last = note;
    noted = true;
    // While the show stands for an underrun found before, the device catches up: it is not
    // found behind again for the same frames.
    if (note.wall < standing_until)
        return 0;
    const int64_t apart = static_cast<int64_t>(note.heard) - static_cast<int64_t>(frame_by_show(show));
    if (apart >= -most_behind) {
        apart_since = -1;
        return 0;
    }
    if (apart_since < 0)
        apart_since = note.wall;
    if (note.wall - apart_since < behind_for)
        return 0;
    // The device plays the music that late for good: the show's time stands as long, so that
    // the picture and the music go on together from where the capture tool has them.
    const clock_time stand = -apart * 1000000000 / sound_rate;
    apart_since = -1;
    standing_until = note.wall + stand;
    moved += apart;
    return stand;
}

void heard_forget()
{
    std::lock_guard<std::mutex> guard(lock);
    noted = false;
    read_frame = 0;
    standing_until = -1;
}

void heard_anchor(clock_time show, uint64_t frame)
{
    std::lock_guard<std::mutex> guard(lock);
    anchor_show = show;
    anchor_frame = frame;
    apart_since = -1;
    standing_until = -1;
}

bool heard_stamp(clock_time show, uint32_t* stamp)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!noted)
        return false;
    // A callback that comes late on its own is not waited for: the device has frames enough
    // buffered for that.
    const uint64_t frame = std::max(frame_by_show(show), read_frame);
    read_frame = frame;
    *stamp = last.blocks > 0 ? last.stamp[0] : 0;
    for (int i = 0; i < last.blocks && last.first[i] <= frame; ++i)
        *stamp = last.stamp[i];
    return true;
}

int64_t heard_take_moved()
{
    std::lock_guard<std::mutex> guard(lock);
    return std::exchange(moved, 0);
}
