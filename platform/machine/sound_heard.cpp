// The music clock as heard through the audio device, as the show reads it (sound_heard.h).
#include "sound_heard.h"

#include "sound.h"

#include <algorithm>
#include <mutex>

namespace {

// How far the device may be from the show's time before what it says is followed: its
// callbacks come some milliseconds late on a busy machine, or in bursts, each on its own. More
// is an underrun, which the device plays late, or a card whose clock drifts from the system's.
constexpr int64_t most_apart = sound_rate * 3 / 100;  // 30 ms

std::mutex note_lock;  // held for the copy of a note: the callback never waits long
heard_note last;
bool noted = false;

// The show's thread only.
clock_time anchor_show = 0;
uint64_t anchor_frame = 0;

uint64_t frames_in(clock_time t) { return static_cast<uint64_t>(t) * sound_rate / 1000000000; }

// What the device says is heard at the wall clock's `wall`, never past what it was handed.
uint64_t said_heard(const heard_note& note, clock_time wall)
{
    const uint64_t heard = wall >= note.wall ? note.heard + frames_in(wall - note.wall)
                                             : note.heard - std::min(note.heard, frames_in(note.wall - wall));
    return heard < note.handed ? heard : note.handed;
}

// The frame heard at the show's time `show` by the anchor, unless the device says otherwise
// by more than it may, when what it says becomes the anchor.
uint64_t frame_at(const heard_note& note, clock_time show, clock_time wall, bool paused)
{
    const uint64_t by_show = anchor_frame + frames_in(show > anchor_show ? show - anchor_show : 0);
    const uint64_t said = said_heard(note, wall);
    const int64_t apart = static_cast<int64_t>(said) - static_cast<int64_t>(by_show);
    if (paused || (apart <= most_apart && apart >= -most_apart))
        return by_show < note.handed ? by_show : note.handed;
    heard_anchor(show, said);
    return said;
}

}  // namespace

void heard_take_note(const heard_note& note)
{
    std::lock_guard<std::mutex> lock(note_lock);
    last = note;
    noted = true;
}

void heard_forget()
{
    std::lock_guard<std::mutex> lock(note_lock);
    noted = false;
}

void heard_anchor(clock_time show, uint64_t frame)
{
    anchor_show = show;
    anchor_frame = frame;
}

bool heard_stamp(clock_time show, clock_time wall, bool paused, uint32_t* stamp)
{
    heard_note note;
    {
        std::lock_guard<std::mutex> lock(note_lock);
        if (!noted)
            return false;
        note = last;
    }
    const uint64_t frame = frame_at(note, show, wall, paused);
    *stamp = note.blocks > 0 ? note.stamp[0] : 0;
    for (int i = 0; i < note.blocks && note.first[i] <= frame; ++i)
        *stamp = note.stamp[i];
    return true;
}
