// The music clock as heard through the audio device, as the show reads it: at the show's time
// where its last wait ended, as in virtual time. Since the device's first frame was heard at
// the music's start (the clock was held until then), the frame heard then is the music's start
// plus the show's time since: so the show sees the same row at the same retrace as the capture
// tool, whenever its work lets it read. The device's callbacks say which frame is heard as
// they hand the next ones over; should the device go its own way (an underrun on a busy
// machine, a drifting card), what they say is followed instead. Internal to the machine.
#pragma once

#include "clock.h"

#include <cstdint>

struct heard_note {
    uint64_t heard = 0;       // the frame of the mixed stream heard at `wall`
    uint64_t handed = 0;      // the frames handed over: no frame later is heard yet
    clock_time wall = 0;      // the wall clock (clock_wall_now) at the callback
    static constexpr int most = 8;
    int blocks = 0;           // the latest blocks that begin by `handed`, oldest first
    uint64_t first[most] = {};
    uint32_t stamp[most] = {};  // packed: position in the high half, row in the low half
};

// From the device's callback.
void heard_take_note(const heard_note& note);
// A new stream: nothing noted yet.
void heard_forget();
// The device plays frame `frame` of the mixed stream at the show's time `show`.
void heard_anchor(clock_time show, uint64_t frame);
// The packed stamp heard at the show's time `show`, which was the wall clock's `wall`; false
// when the device has noted nothing yet. `paused`: the device takes no music now, and what it
// says is not followed.
bool heard_stamp(clock_time show, clock_time wall, bool paused, uint32_t* stamp);
