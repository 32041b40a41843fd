// The end caption faded in and blurred in place for 96 frames, softening into grey. The last
// part: no keyboard drain, no Escape poll, no fade at the end; the blurred picture stays until
// the exit path sets text mode.
#include "parts/final_blur.h"

#include "core/display.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "core/types.h"
#include "parts/parts.h"

#include <cstring>

namespace {

constexpr int blur_frames = 96;

}  // namespace

void blur_in_place(uint8_t* frame)
{
    for (int y = 1; y < frame_height - 1; ++y) {
        const uint8_t* above = frame + (y - 1) * frame_width;
        uint8_t* row = frame + y * frame_width;
        const uint8_t* below = frame + (y + 1) * frame_width;
        // Every term but the left one is as the row's writes found it: row y - 1 is already
        // rewritten, row y + 1 and row[x + 1] are not reached yet at column x.
        uint16_t sums[frame_width];
        for (int x = 1; x < frame_width - 1; ++x)
            sums[x] = static_cast<uint16_t>(above[x - 1] + above[x] + above[x + 1] + row[x + 1] + below[x - 1] +
                                            below[x] + below[x + 1]);
        // The left term is the value written one column before.
        unsigned left = row[0];
        for (int x = 1; x < frame_width - 1; ++x) {
            left = (sums[x] + left) >> 3;
            row[x] = static_cast<uint8_t>(left);
        }
    }
}

void part_final_blur()
{
    static const uint8_t end_caption_source[] = {
#include "end_caption.pcx.inc"
    };
    uint8_t end_caption[sizeof end_caption_source];
    std::memcpy(end_caption, end_caption_source, sizeof end_caption);

    // Staged before the mode is set.
    stage_resource(end_caption, sizeof end_caption);
    set_video_mode(1);
    picture pic;
    pic.pixels = allocate_frame();
    load_pcx(swap_file_name, pic, 0);
    black_palette();
    show_frame(pic.pixels);
    fade_in(pic);

    for (int frame = 0; frame < blur_frames; ++frame) {
        blur_in_place(pic.pixels);
        wait_vsync();
        show_frame(pic.pixels);
    }

    free_buffer(pic.pixels);
}
