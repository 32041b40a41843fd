// Crisp scaling of the emulated screen: nearest neighbour to a whole multiple, then bilinear to the size.

#include "scale.h"

#include "row_threads.h"
#include "scale_kernels.h"

#include "platform/machine/vga_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int palette_step_mixed = 8;  // DAC units: a fade's steps are one or two

// One band of source rows drawn by one part (row_threads.h), and the output rows whose taps
// end in it. Its first row's neighbour above belongs to the band above, which may be drawing
// that row's place at the same moment: where that row changed, the band scales its own copy.
struct band {
    scale_plan* plan;
    uint8_t* out;
    int pitch;
    int part;
    int edge = -1;             // the source row above the band, when its own copy is in edge_row
    uint32_t* edge_row = nullptr;
};

// Where source row s lies scaled across: in the output row that shows it alone (the first
// such), so that it is scaled straight into its place and the rows that repeat it copy it from
// there; in the plan's own rows when no output row shows it alone.
uint32_t* scaled_row(const band& b, int s)
{
    if (s == b.edge)
        return b.edge_row;
    const int home = b.plan->home_rows[s];
    if (home >= 0)
        return reinterpret_cast<uint32_t*>(b.out + static_cast<ptrdiff_t>(home) * b.pitch);
    return b.plan->scaled_rows.data() + static_cast<size_t>(s) * b.plan->out_w;
}

// Output row y from the rows scaled across. Two source rows alike blend to either of them.
void scale_down(const band& b, int y, const uint8_t* pixels, size_t row_bytes)
{
    const scale_plan& plan = *b.plan;
    const scale_tap& t = plan.rows[y];
    const size_t bytes = static_cast<size_t>(plan.out_w) * 4;
    uint8_t* row = b.out + static_cast<ptrdiff_t>(y) * b.pitch;
    const auto first = reinterpret_cast<const uint8_t*>(scaled_row(b, t.first));
    if (first == row)
        return;  // the row's own source row, scaled into it
    if (t.weight == 0 ||
        std::memcmp(pixels + t.first * row_bytes, pixels + t.second * row_bytes, row_bytes) == 0) {
        std::memcpy(row, first, bytes);
        return;
    }
    const auto second = reinterpret_cast<const uint8_t*>(scaled_row(b, t.second));
    blend_bytes(first, second, t.weight, row, bytes);
}

// The last source row output row y takes.
int last_tap(const scale_tap& t) { return t.weight != 0 ? t.second : t.first; }

}  // namespace

std::vector<scale_tap> make_scale_taps(int in, int out)
{
    const int k = std::max(1, out / in);  // the whole multiple the pixels are first enlarged by
    const int sharp = in * k;
    std::vector<scale_tap> taps(static_cast<size_t>(out));
    for (int x = 0; x < out; ++x) {
        // The output pixel's centre on the enlarged image, in 1/256 of its pixels.
        const int64_t u = ((2 * int64_t{x} + 1) * sharp * 256) / (2 * int64_t{out}) - 128;
        const int64_t clamped = std::clamp<int64_t>(u, 0, (int64_t{sharp} - 1) * 256);
        const int i0 = static_cast<int>(clamped >> 8);
        const int i1 = std::min(i0 + 1, sharp - 1);
        const int s0 = i0 / k, s1 = i1 / k;
        taps[x] = {static_cast<uint16_t>(s0), static_cast<uint16_t>(s1),
                   static_cast<uint16_t>(s0 == s1 ? 0 : clamped & 0xFF)};
    }
    return taps;
}

void plan_scale(scale_plan& plan, int src_w, int src_h, int out_w, int out_h)
{
    if (plan.src_w == src_w && plan.src_h == src_h && plan.out_w == out_w && plan.out_h == out_h)
        return;
    plan.src_w = src_w;
    plan.src_h = src_h;
    plan.out_w = out_w;
    plan.out_h = out_h;
    plan.columns = make_scale_taps(src_w, out_w);
    plan.rows = make_scale_taps(src_h, out_h);
    plan.column_first.resize(plan.columns.size());
    plan.column_weights.resize(plan.columns.size() * 4);
    for (size_t x = 0; x < plan.columns.size(); ++x) {
        plan.column_first[x] = plan.columns[x].first;
        std::fill_n(plan.column_weights.begin() + static_cast<ptrdiff_t>(x * 4), 4, plan.columns[x].weight);
    }
    // Each source row's home: the first output row that shows it alone, or -1.
    plan.home_rows.assign(static_cast<size_t>(src_h), -1);
    bool homeless = false;
    for (int y = out_h - 1; y >= 0; --y)
        if (plan.rows[y].weight == 0)
            plan.home_rows[plan.rows[y].first] = y;
    for (int s = 0; s < src_h; ++s)
        homeless = homeless || plan.home_rows[s] < 0;
    plan.scaled_rows.assign(homeless ? static_cast<size_t>(src_h) * out_w : 0, 0);
    plan_shuffles(plan);
    // One pixel more for the last column's second tap, and room for a shuffle's whole load.
    plan.row_stride = static_cast<size_t>(src_w) + 4;
    plan.row_colours.assign(plan.row_stride * most_row_parts, 0);
    plan.edge_rows.assign(static_cast<size_t>(out_w) * most_row_parts, 0);
    forget_drawn(plan);
}

void forget_drawn(scale_plan& plan) { plan.drawn = false; }

namespace {

// What the parts of one drawing share, and the output rows each drew (-1 when none).
struct scale_job {
    scale_plan* plan;
    const uint8_t* pixels;
    const uint32_t* colours;
    uint8_t* out;
    int pitch;
    const uint8_t* changed;
    std::pair<int, int> drawn[most_row_parts];
};

// Scales the source rows of one band marked in `changed` (all when null) across, and draws
// each output row whose taps take a changed row as soon as its last source row is scaled,
// while that row is still in the cache.
void scale_band(void* context, int part)
{
    scale_job& job = *static_cast<scale_job*>(context);
    scale_plan& plan = *job.plan;
    const uint8_t* changed = job.changed;
    std::pair<int, int>& drawn = job.drawn[part];
    drawn = {-1, -1};
    const int from = plan.src_h * part / plan.parts, to = plan.src_h * (part + 1) / plan.parts;
    band b{&plan, job.out, job.pitch, part};
    const size_t row_pixels = static_cast<size_t>(plan.src_w) * (job.colours ? 1 : 4);  // bytes
    if (from > 0 && (!changed || changed[from - 1])) {
        b.edge = from - 1;
        b.edge_row = plan.edge_rows.data() + static_cast<size_t>(part) * plan.out_w;
        scale_across(plan, job.pixels + b.edge * row_pixels, job.colours, b.edge_row, part);
    }
    // The output rows are in the order of their last taps: the band's begin at its first.
    const auto first_row = std::partition_point(plan.rows.begin(), plan.rows.end(),
                                                [&](const scale_tap& t) { return last_tap(t) < from; });
    int y = static_cast<int>(first_row - plan.rows.begin());
    for (int s = from; s < to; ++s) {
        uint32_t* scaled = scaled_row(b, s);
        const uint8_t* src = job.pixels + s * row_pixels;
        // A row like the one above (a mosaic's block, an empty band) is scaled already.
        if (!changed || changed[s]) {
            if (s > 0 && std::memcmp(src, src - row_pixels, row_pixels) == 0)
                std::memcpy(scaled, scaled_row(b, s - 1), static_cast<size_t>(plan.out_w) * 4);
            else
                scale_across(plan, src, job.colours, scaled, part);
        }
        for (; y < plan.out_h; ++y) {
            const scale_tap& t = plan.rows[y];
            if (last_tap(t) > s)
                break;
            if (changed && !changed[t.first] && !(t.weight != 0 && changed[t.second]))
                continue;
            scale_down(b, y, job.pixels, row_pixels);
            drawn.first = drawn.first < 0 ? y : drawn.first;
            drawn.second = y;
        }
    }
}

// The rows a band drew, to the plan's hook.
void report_band(void* context, int part)
{
    const scale_job& job = *static_cast<const scale_job*>(context);
    const std::pair<int, int>& drawn = job.drawn[part];
    if (drawn.first >= 0)
        job.plan->on_rows.rows(job.plan->on_rows.context, drawn.first, drawn.second - drawn.first + 1);
}

// Every band, over the plan's parts at once. Returns the first and last output rows drawn (-1
// when none).
std::pair<int, int> scale_changed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out,
                                  int pitch, const uint8_t* changed)
{
    plan.parts = std::clamp(plan.parts, 1, std::min(most_row_parts, plan.src_h));
    scale_job job{&plan, pixels, colours, out, pitch, changed, {}};
    if (plan.on_rows.rows) {
        run_row_parts_in_order(plan.parts, scale_band, &job, report_band, &job);
    } else {
        run_row_parts(plan.parts, scale_band, &job);
    }
    std::pair<int, int> drawn{-1, -1};
    for (int part = 0; part < plan.parts; ++part) {
        if (job.drawn[part].first < 0)
            continue;
        drawn.first = drawn.first < 0 ? job.drawn[part].first : drawn.first;
        drawn.second = job.drawn[part].second;
    }
    return drawn;
}

}  // namespace

void scale_indexed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out, int pitch)
{
    scale_changed(plan, pixels, colours, out, pitch, nullptr);
}

uint32_t screen_colour(const vga_view& view, uint8_t value)
{
    const uint8_t* e = view.dac + (value & view.pixel_mask) * 3;
    return uint32_t{dac_to_8bit(e[0])} << 16 | uint32_t{dac_to_8bit(e[1])} << 8 | dac_to_8bit(e[2]);
}

void make_screen_colours(const vga_view& view, uint32_t* colours)
{
    for (int i = 0; i < 256; ++i)
        colours[i] = screen_colour(view, static_cast<uint8_t>(i));
}

void fit_screen(int w, int h, screen_rect* picture, screen_rect* frame)
{
    *picture = {0, 0, 0, 0};
    *frame = {0, 0, std::max(0, w), std::max(0, h)};
    int pw = static_cast<int>(std::min(w / (1.0 + 2.0 / 64), h / (0.75 + 2.0 / 64)));
    // Below 64 pixels the border is wider than 1/64: shrink until the ring fits too.
    while (pw >= 4 && (pw + 2 * std::max(1, pw / 64) > w || pw * 3 / 4 + 2 * std::max(1, pw / 64) > h))
        --pw;
    if (pw < 4)
        return;
    const int ph = pw * 3 / 4;
    const int b = std::max(1, pw / 64);
    *picture = {(w - pw) / 2, (h - ph) / 2, pw, ph};
    *frame = {picture->x - b, picture->y - b, pw + 2 * b, ph + 2 * b};
}

namespace {

// Fills the part of `r` that lies inside the w x h output.
void fill(uint8_t* out, int w, int h, int pitch, const screen_rect& r, uint32_t colour)
{
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, h);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * pitch);
        std::fill(row + x0, row + x1, colour);
    }
}

void draw_ring(uint8_t* out, int w, int h, int pitch, const screen_rect& picture, const screen_rect& frame,
               uint32_t colour)
{
    if (picture.w == 0) {
        fill(out, w, h, pitch, frame, colour);
        return;
    }
    const screen_rect ring[4] = {{frame.x, frame.y, frame.w, picture.y - frame.y},
                                 {frame.x, picture.y + picture.h, frame.w, frame.y + frame.h - picture.y - picture.h},
                                 {frame.x, picture.y, picture.x - frame.x, picture.h},
                                 {picture.x + picture.w, picture.y, frame.x + frame.w - picture.x - picture.w,
                                  picture.h}};
    for (const screen_rect& r : ring)
        fill(out, w, h, pitch, r, colour);
}

size_t source_row_bytes(const screen_source& source)
{
    return static_cast<size_t>(source.width) * (source.colours ? 1 : 4);
}

// Marks the source rows that differ from what was drawn; false when none does.
bool mark_changed_rows(scale_plan& plan, const screen_source& source, bool all)
{
    const size_t row_bytes = source_row_bytes(source);
    const uint8_t* pixels = source.pixels;
    plan.changed_rows.resize(static_cast<size_t>(plan.src_h));
    all = all || plan.drawn_indexed != (source.colours != nullptr) ||
          (source.colours && std::memcmp(plan.drawn_colours, source.colours, sizeof plan.drawn_colours) != 0);
    bool any = false;
    for (int y = 0; y < plan.src_h; ++y) {
        const size_t at = static_cast<size_t>(y) * row_bytes;
        const bool changed = all || std::memcmp(plan.drawn_pixels.data() + at, pixels + at, row_bytes) != 0;
        plan.changed_rows[y] = changed;
        any = any || changed;
    }
    return any;
}

// What the output holds now; with `rows_marked`, plan.changed_rows says which source rows
// differ from the ones remembered, and only those are remembered anew.
void remember_drawn(scale_plan& plan, const screen_source& source, const uint8_t* out, int w, int h, int pitch,
                    bool rows_marked)
{
    plan.drawn = true;
    plan.drawn_out = out;
    plan.drawn_w = w;
    plan.drawn_h = h;
    plan.drawn_pitch = pitch;
    plan.drawn_border = source.border;
    plan.drawn_indexed = source.colours != nullptr;
    if (source.colours)
        std::memcpy(plan.drawn_colours, source.colours, sizeof plan.drawn_colours);
    const size_t row_bytes = source_row_bytes(source);
    if (!rows_marked || plan.drawn_pixels.size() != row_bytes * source.height) {
        plan.drawn_pixels.assign(source.pixels, source.pixels + row_bytes * source.height);
        return;
    }
    for (int y = 0; y < source.height; ++y)
        if (plan.changed_rows[y])
            std::memcpy(plan.drawn_pixels.data() + y * row_bytes, source.pixels + y * row_bytes, row_bytes);
}

void add_rows(drawn_rows& band, int first, int count)
{
    if (count <= 0)
        return;
    const int last = band.count > 0 ? std::max(band.first + band.count, first + count) : first + count;
    band.first = band.count > 0 ? std::min(band.first, first) : first;
    band.count = last - band.first;
}

}  // namespace

void draw_border_ring(uint8_t* out, int w, int h, int pitch, const screen_rect& picture, const screen_rect& frame,
                      uint32_t colour)
{
    draw_ring(out, w, h, pitch, picture, frame, colour);
}

drawn_rows render_source(const screen_source& source, scale_plan& plan, uint8_t* out, int w, int h, int pitch)
{
    drawn_rows band{0, 0};
    if (w <= 0 || h <= 0)
        return band;
    screen_rect picture, frame;
    fit_screen(w, h, &picture, &frame);
    plan_scale(plan, source.width, source.height, picture.w, picture.h);
    const bool in_place =
        plan.drawn && plan.drawn_out == out && plan.drawn_w == w && plan.drawn_h == h && plan.drawn_pitch == pitch;
    if (!in_place || source.border != plan.drawn_border) {
        draw_ring(out, w, h, pitch, picture, frame, source.border);
        add_rows(band, frame.y, frame.h);
    }
    const bool rows_marked = picture.w > 0;
    if (rows_marked && mark_changed_rows(plan, source, !in_place)) {
        uint8_t* origin = out + static_cast<ptrdiff_t>(picture.y) * pitch + static_cast<ptrdiff_t>(picture.x) * 4;
        const std::pair<int, int> drawn =
            scale_changed(plan, source.pixels, source.colours, origin, pitch, plan.changed_rows.data());
        if (drawn.first >= 0)
            add_rows(band, picture.y + drawn.first, drawn.second - drawn.first + 1);
    }
    remember_drawn(plan, source, out, w, h, pitch, rows_marked);
    return band;
}

drawn_rows render_screen(const vga_view& view, scale_plan& plan, const uint32_t* colours, uint8_t* out, int w,
                         int h, int pitch)
{
    // The border goes through the DAC as a pixel does.
    const screen_source source{view.pixels, colours, view.width, view.height, colours[view.border]};
    return render_source(source, plan, out, w, h, pitch);
}

bool screens_may_mix(const vga_view& older, const vga_view& newer)
{
    if (older.mode != newer.mode || older.width != newer.width || older.height != newer.height)
        return false;
    // A palette that jumps (a flash, a cut to another picture's colours) is not faded across.
    for (int i = 0; i < 768; ++i)
        if (std::abs(older.dac[i] - newer.dac[i]) > palette_step_mixed)
            return false;
    return true;
}
