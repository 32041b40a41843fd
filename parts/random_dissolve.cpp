// The dissolve picture built up on the screen from randomly chosen pixels, completed, held
// for 128 retraces and dissolved away by random pixels of colour 0. Fixed length; no Escape
// poll and no fade.
#include "core/display.h"
#include "core/kernels.h"
#include "core/part_frame.h"
#include "core/pcx.h"
#include "core/resources.h"
#include "data/resources.h"
#include "parts/parts.h"
#include "parts/random_dissolve.h"
#include "platform/machine/pc.h"

namespace {

// Each dissolve is this many pixel writes, at positions drawn column first, then row.
constexpr uint32_t dissolve_writes = 0x80000;
// The writes wait for nothing; spread over this many retraces they take as long as on the
// machine the show was made for, with the screen shown at every one.
constexpr uint32_t dissolve_retraces = 96;

int draw_position()
{
    const int x = random_number() % frame_width;
    const int y = random_number() % frame_height;
    return y * frame_width + x;
}

}  // namespace

void dissolve_in(const uint8_t* pixels, uint8_t* screen)
{
    for (uint32_t i = 0; i < dissolve_writes; ++i) {
        const int offset = draw_position();
        screen[offset] = pixels[offset];
        pace_steps(i + 1, dissolve_writes, dissolve_retraces);
    }
}

void dissolve_out(uint8_t* screen)
{
    for (uint32_t i = 0; i < dissolve_writes; ++i) {
        screen[draw_position()] = 0;
        pace_steps(i + 1, dissolve_writes, dissolve_retraces);
    }
}

void part_random_dissolve()
{
    picture pic;
    set_video_mode(1);
    pic.pixels = allocate_frame();
    stage_resource(dissolve_picture.data, dissolve_picture.length);
    load_pcx(swap_file_name, pic, 1);
    drain_keyboard();

    dissolve_in(pic.pixels, video_memory());
    // The whole picture, with no retrace wait: it fills in the pixels no draw hit.
    show_frame(pic.pixels);
    wait_frames(128);
    dissolve_out(video_memory());

    free_buffer(pic.pixels);
}
