// The gentle mode: the pictures presented kept under the flash limits (flashes.h) with a
// margin, however the show flashes. Each picture is presented as the show has it while no
// field's share of pixels makes more than two flashes in any second; otherwise it is presented
// only as far toward the show's picture from the one presented before as keeps within that, so
// a flashing stretch shows as a slower swell, and a lone flash as it is. It works on what
// is presented, as the CRT look does: the show's frames, its timing and its music are as ever.
#pragma once

#include "flashes.h"

#include <cstdint>
#include <vector>

struct gentle_state {
    flash_meter meter;
    std::vector<uint32_t> shown;      // the picture presented last, 0x00RRGGBB
    std::vector<uint32_t> candidate;  // a picture part of the way there
    int64_t last_time = 0;
};

// The picture to present at `time` (ns, on a clock that never runs back) for the show's
// picture `target` of w x h 0x00RRGGBB pixels: the state's own pixels, valid until the next
// call. `changed`, where not null, says whether they differ from the last ones.
const uint32_t* soften_picture(gentle_state& gentle, const uint32_t* target, int w, int h, int64_t time,
                               bool* changed);
// Starts afresh: the next picture is presented as it is.
void forget_gentle(gentle_state& gentle);
