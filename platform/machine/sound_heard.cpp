// The music clock as heard through the audio device, as the show reads it (sound_heard.h).
#include "sound_heard.h"

#include "sound.h"

#include <algorithm>
#include <mutex>

namespace {

// How far the device may be from the show's time before what it says is followed, and for how
// long: its callbacks come late by some milliseconds on a busy machine, each on its own.
constexpr int64_t most_apart = sound_rate / 50;             // 20 ms
constexpr clock_time apart_for = 200000000;                 // 200 ms of the show's time

std::mutex note_lock;  // held for the copy of a note: the callback never waits long
heard_note last;
bool noted = false;

// The show's thread only.
clock_time anchor_show = 0;
uint64_t anchor_frame = 0;
clock_time apart_since = -1;  // -1: the device agrees with the show's time

uint64_t frames_in(clock_time t) { return static_cast<uint64_t>(t) * sound_rate / 1000000000; }

// What the device says is heard at the wall clock's `wall`, never past what it was handed.
uint64_t said_heard(const heard_note& note, clock_time wall)
{
    const uint64_t heard = wall >= note.wall ? note.heard + frames_in(wall - note.wall)
                                             : note.heard - std::min(note.heard, frames_in(note.wall - wall));
    return heard < note.handed ? heard : note.handed;
}

// The frame heard at the show's time `show` by the anchor, unless the device has said
// otherwise for long enough, when it becomes the anchor.
uint64_t frame_at(const heard_note& note, clock_time show, clock_time wall, bool paused)
{
    const uint64_t by_show = anchor_frame + frames_in(show > anchor_show ? show - anchor_show : 0);
    const uint64_t said = said_heard(note, wall);
    const int64_t apart = static_cast<int64_t>(said) - static_cast<int64_t>(by_show);
    if (paused || (apart <= most_apart && apart >= -most_apart)) {
        apart_since = -1;
        return by_show < note.handed ? by_show : note.handed;
    }
    if (apart_since < 0)
        apart_since = show;
    if (show - apart_since < apart_for)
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
    apart_since = -1;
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
