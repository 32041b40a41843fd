// What a display refresh shows and how it is drawn: a frame, or two blended.

#include "compose.h"

#include <algorithm>

// Maps the 256 palette entries instead of each pixel, so `colours` must have room for 256. With no
// function in `map` the screen's own colours stay as they are.
void make_output_colours(const vga_view& view, const colour_map& map, uint32_t* colours)
{
    make_screen_colours(view, colours);
    if (map.map)
        for (int i = 0; i < 256; ++i)
            colours[i] = map.map(colours[i], map.context);
}

namespace {

// The frame through its colours as 32-bit pixels, or the two frames mixed: plan.mixed.
const uint32_t* source_pixels(const shown_picture& shown, const uint32_t* colours, const colour_map& map,
                              compose_plan& plan)
{
    const vga_view& frame = shown.frame;
    const size_t count = static_cast<size_t>(frame.width) * frame.height;
    // One row follows the next without padding. The pointer returned is into `plan.mixed`, so it
    // holds only until that vector is next resized.
    plan.mixed.resize(count);
    // Softened pixels are colours already, not palette indices, so the map has to run on each one.
    // They also win over a blend: the older frame is then not read.
    if (shown.softened) {
        for (size_t i = 0; i < count; ++i)
            plan.mixed[i] = map.map ? map.map(shown.softened[i], map.context) : shown.softened[i];
    } else if (shown.older_weight > 0) {
        // The older frame may have been shown under another palette, so its indices need a table
        // of their own.
        uint32_t older_colours[256];
        make_output_colours(shown.older, map, older_colours);
        mix_screens(shown.older, older_colours, frame, colours, shown.older_weight, plan.mixed.data());
    } else {
        for (size_t i = 0; i < count; ++i)
            plan.mixed[i] = colours[frame.pixels[i]];
    }
    return plan.mixed.data();
}

}  // namespace

// Takes no colour map: the gentle mode softens these pixels first, and source_pixels maps the
// softened result, so mapping here too would apply it twice. `out` must hold width times height
// pixels.
void make_shown_pixels(const shown_picture& shown, uint32_t* out)
{
    const vga_view& frame = shown.frame;
    const size_t count = static_cast<size_t>(frame.width) * frame.height;
    if (shown.softened) {
        std::copy(shown.softened, shown.softened + count, out);
        return;
    }
    uint32_t colours[256];
    make_screen_colours(frame, colours);
    if (shown.older_weight > 0) {
        uint32_t older_colours[256];
        make_screen_colours(shown.older, older_colours);
        mix_screens(shown.older, older_colours, frame, colours, shown.older_weight, out);
        return;
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = colours[frame.pixels[i]];
}

bool draws_as_crt(const shown_picture& shown, int picture_h) { return shown.crt && crt_fits(picture_h); }

// `out` is the picture's own top left corner and `w` and `h` its size, while `pitch` is still that
// of the whole output.
void draw_crt_picture(const shown_picture& shown, const colour_map& map, compose_plan& plan, uint8_t* out, int w,
                      int h, int pitch)
{
    uint32_t colours[256];
    make_output_colours(shown.frame, map, colours);
    plan_crt(plan.crt, shown.frame.width, shown.frame.height, w, h, map.layout);
    draw_crt(plan.crt, source_pixels(shown, colours, map, plan), out, pitch);
}

drawn_rows draw_shown(const shown_picture& shown, const colour_map& map, compose_plan& plan, uint8_t* out, int w,
                      int h, int pitch)
{
    const vga_view& frame = shown.frame;
    uint32_t colours[256];
    make_output_colours(frame, map, colours);
    screen_rect picture, ring;
    fit_screen(w, h, &picture, &ring);
    if (picture.w > 0 && draws_as_crt(shown, picture.h)) {
        // The CRT look over all of the picture, the border ring around it as the plain scale has it.
        forget_drawn(plan.scale);  // the output holds no plain picture now
        draw_border_ring(out, w, h, pitch, picture, ring, colours[frame.border]);
        // With the picture at x 10, y 5 and a pitch of 2560 bytes, it starts 5 * 2560 + 10 * 4 =
        // 12840 bytes in.
        draw_crt_picture(shown, map, plan,
                         out + static_cast<ptrdiff_t>(picture.y) * pitch + static_cast<ptrdiff_t>(picture.x) * 4,
                         picture.w, picture.h, pitch);
        return drawn_rows{ring.y, ring.h};
    }
    // A single unsoftened frame is scaled straight from its indices, without filling `plan.mixed`.
    if (shown.older_weight <= 0 && !shown.softened)
        return render_screen(frame, plan.scale, colours, out, w, h, pitch);
    // The border has the newer frame's colour, even in a blend.
    const screen_source source{reinterpret_cast<const uint8_t*>(source_pixels(shown, colours, map, plan)), nullptr,
                               frame.width, frame.height, colours[frame.border]};
    return render_source(source, plan.scale, out, w, h, pitch);
}
