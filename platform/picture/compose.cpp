#include "compose.h"

void make_output_colours(const vga_view& view, const colour_map& map, uint32_t* colours)
{
    make_screen_colours(view, colours);
    if (map.map)
        for (int i = 0; i < 256; ++i)
            colours[i] = map.map(colours[i], map.context);
}

drawn_rows draw_shown(const shown_picture& shown, const colour_map& map, compose_plan& plan, uint8_t* out, int w,
                      int h, int pitch)
{
    const vga_view& frame = shown.frame;
    uint32_t colours[256];
    make_output_colours(frame, map, colours);
    if (shown.older_weight <= 0)
        return render_screen(frame, plan.scale, colours, out, w, h, pitch);
    uint32_t older_colours[256];
    make_output_colours(shown.older, map, older_colours);
    plan.mixed.resize(static_cast<size_t>(frame.width) * frame.height);
    mix_screens(shown.older, older_colours, frame, colours, shown.older_weight, plan.mixed.data());
    const screen_source source{reinterpret_cast<const uint8_t*>(plan.mixed.data()), nullptr, frame.width,
                               frame.height, colours[frame.border]};
    return render_source(source, plan.scale, out, w, h, pitch);
}
