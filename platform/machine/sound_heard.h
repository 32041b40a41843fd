// The music clock as heard through the audio device, as the show reads it: at the show's time
// where its last wait ended, as in virtual time. Since the device's first frame was heard at
// the music's start (the clock was held until then), the frame heard then is the music's start
// plus the show's time since: so the show sees the same row at the same retrace as the capture
// tool, whenever its work lets it read. The device's callbacks say which frame is heard as
// they hand the next ones over; should the device stay behind the show's time (an underrun
// on a busy machine), the show's time stands as long, as the capture tool's would for a
// music that stopped: the picture follows the music heard, at the capture tool's frames and
// rows. Internal to the machine.
#pragma once

#include "clock.h"

#include <cstdint>

struct heard_note {
    uint64_t heard = 0;       // the frame of the mixed stream heard at the callback
    clock_time wall = 0;      // the wall clock (clock_wall_now) at the callback
    // Enough to reach back from a device that has run ahead of the show's time (a sound
    // server's buffers play on while the show's process stalls, and its client catches up on
    // them): the show finds the music of its own time there, as the capture tool does.
    static constexpr int most = 64;
    int blocks = 0;           // the latest blocks mixed, oldest first
    uint64_t first[most] = {};
    uint32_t stamp[most] = {};  // packed: position in the high half, row in the low half
};

// From the device's callback, at the show's time `show`: the wall time the show's time is to
// stand for, for a device found behind (0: none).
clock_time heard_take_note(const heard_note& note, clock_time show);
// A new stream: nothing noted yet.
void heard_forget();
// The device plays frame `frame` of the mixed stream at the show's time `show`.
void heard_anchor(clock_time show, uint64_t frame);
// The packed stamp heard at the show's time `show`; false when the device has noted nothing.
bool heard_stamp(clock_time show, uint32_t* stamp);
// The frames the device was found behind by and stood for, since the last call (negative).
int64_t heard_take_moved();
