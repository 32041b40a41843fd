// The CRT look: the picture as a VGA monitor of the time showed it.

#include "crt.h"

#include "simd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr int least_scale = 3;           // of the 320x200 mode
constexpr double sigma_dark = 0.24;      // the beam's width (its standard deviation, in lines) when dark...
constexpr double sigma_bright = 0.40;    // ...and at full brightness, where it nearly fills the gap
constexpr double grille_dim = 0.82;      // a stripe's weight in the colours it does not glow in
constexpr double glow_from = 0.5;        // brightness above which a pixel glows
constexpr double glow_strength = 0.45;
constexpr int glow_width = 320;          // the glow's grid: the 320x200 mode's pixels
constexpr int glow_radius = 3;
constexpr int profile_shift = 6;         // the rows' a and b are in 1/64

// The light of one scanline's beam and its neighbours', all of brightness c, at distance d
// (in lines) from its centre: Gaussians as wide as the brightness makes them, scaled so that
// a line's light on average is 1 at every brightness (a dim line is thin and peaked).
double beam(double d, double c)
{
    const double sigma = sigma_dark + (sigma_bright - sigma_dark) * c;
    double sum = 0;
    for (int k = -2; k <= 2; ++k)
        sum += std::exp(-(d - k) * (d - k) / (2 * sigma * sigma));
    return sum / (std::sqrt(2 * std::numbers::pi) * sigma);
}

// An output row's share of it: the beam averaged over the row's height h (in lines), the row
// centred at d; `depth` of it, the rest flat, where the lines are almost too fine to draw.
double row_light(double d, double h, double c, double depth)
{
    constexpr int samples = 8;
    double sum = 0;
    for (int i = 0; i < samples; ++i)
        sum += beam(d + h * ((i + 0.5) / samples - 0.5), c);
    return 1 + depth * (sum / samples - 1);
}

// c * (a + b * c) fitted to c * row_light over the brightnesses, by least squares.
void fit_row(double d, double h, double depth, double* a, double* b)
{
    double s00 = 0, s01 = 0, s11 = 0, r0 = 0, r1 = 0;
    for (int i = 0; i < 32; ++i) {
        const double c = (i + 0.5) / 32;
        const double target = c * row_light(d, h, c, depth);
        const double x0 = c, x1 = c * c;
        s00 += x0 * x0;
        s01 += x0 * x1;
        s11 += x1 * x1;
        r0 += x0 * target;
        r1 += x1 * target;
    }
    const double det = s00 * s11 - s01 * s01;
    *a = (r0 * s11 - r1 * s01) / det;
    *b = (r1 * s00 - r0 * s01) / det;
}

void plan_rows(crt_plan& plan, double gain)
{
    const int lines = plan.src_h == 200 ? 400 : plan.src_h;  // 320x200 is double-scanned
    const double per_line = static_cast<double>(plan.out_h) / lines;
    const double depth = std::clamp(per_line - 2, 0.0, 1.0);
    plan.lines = depth > 0;
    plan.row_a.assign(static_cast<size_t>(plan.out_h), 0);
    plan.row_b.assign(static_cast<size_t>(plan.out_h), 0);
    plan.row_source.assign(static_cast<size_t>(plan.out_h), 0);
    for (int y = 0; y < plan.out_h; ++y) {
        double a = 1, b = 0;
        if (plan.lines) {
            const double v = (y + 0.5) * lines / plan.out_h;
            const int line = static_cast<int>(v);
            fit_row(v - line - 0.5, 1 / per_line, depth, &a, &b);
            plan.row_source[y] = static_cast<uint16_t>(std::min(line * plan.src_h / lines, plan.src_h - 1));
        }
        // b's sign in the top bit: the row's kernel adds or subtracts its term.
        const double scale = gain * (1 << profile_shift);
        plan.row_a[y] = static_cast<uint16_t>(std::lround(std::max(0.0, a) * scale));
        // Never below nothing at full brightness, where the kernel's 16-bit lanes would wrap.
        const long bb = std::min(std::lround(std::fabs(b) * scale), b < 0 ? static_cast<long>(plan.row_a[y]) : 0x7FFFL);
        plan.row_b[y] = static_cast<uint16_t>(std::min(bb, 0x7FFFL) | (b < 0 ? 0x8000 : 0));
    }
}

// Vertical stripes of red, green and blue phosphor a pixel each, as an aperture grille has.
void plan_grille(crt_plan& plan)
{
    plan.mask.assign(static_cast<size_t>(plan.out_w) * 4 + 16, 256);
    const int bytes[3] = {plan.layout.red, plan.layout.green, plan.layout.blue};
    const uint16_t dim = static_cast<uint16_t>(std::lround(grille_dim * 256));
    for (int x = 0; x < plan.out_w; ++x)
        for (int c = 0; c < 3; ++c)
            plan.mask[static_cast<size_t>(x) * 4 + bytes[c]] = c == x % 3 ? 256 : dim;
}

// The glow's grid a row: 16-bit lanes, four a pixel, glow_radius pixels of nothing each side,
// in whole vectors.
size_t glow_row_lanes() { return (static_cast<size_t>(glow_width + 2 * glow_radius) * 4 + 15) / 16 * 16; }

// The glow: what lies above glow_from, averaged over a square of pixels (a box down, then one
// across: nearly a Gaussian's light), on a grid 320 wide (the title's 640x480 at every other
// pixel). Sixteen 16-bit lanes at a time, four a pixel.
WIDE_WHERE_IT_CAN
void blur_glow(crt_plan& plan, const uint32_t* source)
{
    const int fx = plan.src_w / glow_width, fy = plan.src_h > 240 ? 2 : 1;
    const int gw = glow_width, gh = plan.src_h / fy, r = glow_radius;
    const size_t padded = glow_row_lanes();
    std::fill(plan.blurred.begin(), plan.blurred.end(), 0);
    const auto bytes = reinterpret_cast<const uint8_t*>(source);
    const uint8_t from = static_cast<uint8_t>(glow_from * 255);
    for (int gy = 0; gy < gh; ++gy) {
        uint16_t* above = plan.above.data() + gy * padded + r * 4;
        const uint8_t* row = bytes + static_cast<size_t>(gy) * fy * plan.src_w * 4;
        if (fx == 1) {
            for (int x = 0; x < gw * 4; x += 16) {
                u8x16 c;
                std::memcpy(&c, row + x, sizeof c);
                c = c > from ? c - from : 0;
                const u16x16 wide = __builtin_convertvector(c, u16x16);
                std::memcpy(above + x, &wide, sizeof wide);
            }
        } else {
            // The title: every other pixel of every other row, which its blur does not miss.
            for (int x = 0; x < gw * 4; x += 16) {
                u32x4 even[2];
                std::memcpy(even, row + x * 2, sizeof even);
                u8x16 c = (u8x16)even_lanes(even[0], even[1]);
                c = c > from ? c - from : 0;
                const u16x16 wide = __builtin_convertvector(c, u16x16);
                std::memcpy(above + x, &wide, sizeof wide);
            }
        }
    }
    // Down: a running sum of 2r + 1 rows; then across, the sum of 2r + 1 of its pixels.
    const int area = (2 * r + 1) * (2 * r + 1);
    const uint16_t strength = static_cast<uint16_t>(std::lround(glow_strength * 4096 / area));
    uint16_t* down = plan.blurred.data();
    auto add_row = [&](int y, bool add) {
        if (y < 0 || y >= gh)
            return;
        const uint16_t* row = plan.above.data() + static_cast<size_t>(y) * padded;
        for (size_t i = 0; i + 16 <= padded; i += 16) {
            u16x16 d, v;
            std::memcpy(&d, down + i, sizeof d);
            std::memcpy(&v, row + i, sizeof v);
            d = add ? d + v : d - v;
            std::memcpy(down + i, &d, sizeof d);
        }
    };
    for (int y = -r; y < r; ++y)
        add_row(y, true);
    for (int y = 0; y < gh; ++y) {
        add_row(y + r, true);
        uint16_t* out = plan.glow.data() + static_cast<size_t>(y) * gw * 4;
        for (int i = 0; i + 16 <= gw * 4; i += 16) {
            u16x16 sum{};
            for (int k = 0; k <= 2 * r; ++k) {
                u16x16 v;
                std::memcpy(&v, down + i + k * 4, sizeof v);
                sum += v;
            }
            const u16x16 glow = (sum >> 4) * strength >> 8;
            std::memcpy(out + i, &glow, sizeof glow);
        }
        add_row(y - r, false);
    }
}

// Source row y with its glow added, into `out`.
WIDE_WHERE_IT_CAN
void glowing_row(const crt_plan& plan, const uint32_t* source, int y, uint32_t* out)
{
    const int fx = plan.src_w / glow_width, fy = plan.src_h > 240 ? 2 : 1;
    const uint16_t* glow = plan.glow.data() + static_cast<size_t>(y / fy) * glow_width * 4;
    const auto in = reinterpret_cast<const uint8_t*>(source + static_cast<size_t>(y) * plan.src_w);
    auto bytes = reinterpret_cast<uint8_t*>(out);
    // Four pixels at a time, each with its glow (the title's each glow twice over).
    auto add = [&](int x, u16x16 g) {
        u8x16 c;
        std::memcpy(&c, in + x * 4, sizeof c);
        const u8x16 o = narrow_clipped((i16x16)(__builtin_convertvector(c, u16x16) + g));
        std::memcpy(bytes + x * 4, &o, sizeof o);
    };
    for (int x = 0; x < plan.src_w; x += fx * 4) {
        u16x16 g;
        std::memcpy(&g, glow + x / fx * 4, sizeof g);
        if (fx == 1) {
            add(x, g);
        } else {
            add(x, twice_low(g));
            add(x + 4, twice_high(g));
        }
    }
}

// One row scaled across through the grille into s, and s times its brightness / 256 into t.
WIDE_WHERE_IT_CAN
void prepare_row(const crt_plan& plan, crt_plan::band_rows& band, const uint32_t* scaled)
{
    const size_t n = static_cast<size_t>(plan.out_w) * 4;
    const auto c = reinterpret_cast<const uint8_t*>(scaled);
    const uint16_t* mask = plan.mask.data();
    uint16_t* s = band.s.data();
    uint16_t* t = band.t.data();
    for (size_t i = 0; i < n; i += 16) {
        u8x16 bytes;
        u16x16 m;
        std::memcpy(&bytes, c + i, sizeof bytes);
        std::memcpy(&m, mask + i, sizeof m);
        const u16x16 wide = __builtin_convertvector(bytes, u16x16);
        const u16x16 masked = wide * m >> 8;
        const u16x16 squared = masked * wide >> 8;
        std::memcpy(s + i, &masked, sizeof masked);
        std::memcpy(t + i, &squared, sizeof squared);
    }
}

// An output row: c * (a + b * c) through the grille (b's sign in its top bit), clipped at full
// brightness; 16 bytes at a time.
WIDE_WHERE_IT_CAN
void beam_row(const uint16_t* s, const uint16_t* t, uint16_t a, uint16_t b, uint32_t opaque, uint8_t* out, size_t n)
{
    const bool subtract = (b & 0x8000) != 0;
    b &= 0x7FFF;
    u8x16 fill{};
    for (int i = 0; i < 16; ++i)
        fill[i] = static_cast<uint8_t>(opaque >> (i % 4 * 8));
    auto light = [&](size_t i) {
        u16x16 sv, tv;
        std::memcpy(&sv, s + i, sizeof sv);
        std::memcpy(&tv, t + i, sizeof tv);
        return narrow_clipped((i16x16)((subtract ? sv * a - tv * b : sv * a + tv * b) >> profile_shift)) | fill;
    };
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const u8x16 bytes = light(i);
        std::memcpy(out + i, &bytes, sizeof bytes);
    }
    if (i < n) {
        const u8x16 bytes = light(i);  // the row's last pixels
        std::memcpy(out + i, &bytes, n - i);
    }
}

void draw_row(const crt_plan& plan, const crt_plan::band_rows& band, int y, uint8_t* out)
{
    beam_row(band.s.data(), band.t.data(), plan.row_a[y], plan.row_b[y], plan.layout.opaque, out,
             static_cast<size_t>(plan.out_w) * 4);
}

struct crt_job {
    crt_plan* plan;
    const uint32_t* source;
    uint8_t* out;
    int pitch;
};

// One band of the output rows, with its part's own rows in progress: each row's bytes are the
// same whichever band draws it.
void draw_band(void* context, int part)
{
    const crt_job& job = *static_cast<const crt_job*>(context);
    crt_plan& plan = *job.plan;
    crt_plan::band_rows& band = plan.bands[part];
    int prepared = -1;
    int scaled_first = -1, scaled_second = -1;
    // A source row with its glow, scaled across into `into`.
    auto scale_source_row = [&](int r, std::vector<uint32_t>& into) {
        glowing_row(plan, job.source, r, band.glowing.data());
        scale_row_across(plan.scale, band.glowing.data(), into.data(), part);
    };
    const int from = plan.out_h * part / plan.parts, to = plan.out_h * (part + 1) / plan.parts;
    for (int y = from; y < to; ++y) {
        uint8_t* row = job.out + static_cast<ptrdiff_t>(y) * job.pitch;
        if (plan.lines) {
            const int r = plan.row_source[y];
            if (r != prepared) {
                scale_source_row(r, band.across);
                prepare_row(plan, band, band.across.data());
                prepared = r;
            }
            draw_row(plan, band, y, row);
            continue;
        }
        // No lines: the rows as the plain scale blends them, through the grille.
        const scale_tap& tap = plan.scale.rows[y];
        if (tap.first != scaled_first) {
            if (tap.first == scaled_second)
                std::swap(band.across, band.below);
            else
                scale_source_row(tap.first, band.across);
            scaled_first = tap.first;
            scaled_second = -1;
        }
        if (tap.weight != 0 && tap.second != scaled_second) {
            scale_source_row(tap.second, band.below);
            scaled_second = tap.second;
        }
        if (tap.weight != 0) {
            blend_rows(band.across.data(), band.below.data(), tap.weight, band.blended.data(), plan.out_w);
            prepare_row(plan, band, band.blended.data());
        } else if (prepared != tap.first) {
            prepare_row(plan, band, band.across.data());
        }
        prepared = tap.weight != 0 ? -1 : tap.first;
        draw_row(plan, band, y, row);
    }
}

}  // namespace

bool crt_fits(int picture_h) { return picture_h >= least_scale * 200; }

void plan_crt(crt_plan& plan, int src_w, int src_h, int out_w, int out_h, const pixel_layout& layout)
{
    const bool same_layout = plan.layout.red == layout.red && plan.layout.green == layout.green &&
                             plan.layout.blue == layout.blue && plan.layout.opaque == layout.opaque;
    if (plan.src_w == src_w && plan.src_h == src_h && plan.out_w == out_w && plan.out_h == out_h && same_layout)
        return;
    plan.src_w = src_w;
    plan.src_h = src_h;
    plan.out_w = out_w;
    plan.out_h = out_h;
    plan.layout = layout;
    plan_scale(plan.scale, src_w, src_h, out_w, out_h);
    plan_grille(plan);
    // The grille takes light away; the beam makes up for it.
    plan_rows(plan, 3 / (1 + 2 * grille_dim));
    // Each row has a vector's worth more, so that the kernels read whole vectors.
    for (crt_plan::band_rows& band : plan.bands) {
        band.across.assign(static_cast<size_t>(out_w) + 4, 0);
        band.below.assign(static_cast<size_t>(out_w) + 4, 0);
        band.blended.assign(static_cast<size_t>(out_w) + 4, 0);
        band.glowing.assign(static_cast<size_t>(src_w) + 4, 0);
        band.s.assign(static_cast<size_t>(out_w) * 4 + 16, 0);
        band.t.assign(static_cast<size_t>(out_w) * 4 + 16, 0);
    }
    const int glow_rows = src_h > 240 ? src_h / 2 : src_h;
    plan.above.assign(glow_row_lanes() * glow_rows, 0);  // its sides stay nothing
    plan.blurred.assign(glow_row_lanes(), 0);
    plan.glow.assign(static_cast<size_t>(glow_width) * 4 * glow_rows, 0);
}

namespace {

// The rows a band drew, to the plan's hook.
void report_band(void* context, int part)
{
    const crt_job& job = *static_cast<const crt_job*>(context);
    const crt_plan& plan = *job.plan;
    const int from = plan.out_h * part / plan.parts, to = plan.out_h * (part + 1) / plan.parts;
    if (to > from)
        plan.on_rows.rows(plan.on_rows.context, from, to - from);
}

}  // namespace

void draw_crt(crt_plan& plan, const uint32_t* source, uint8_t* out, int pitch)
{
    blur_glow(plan, source);
    plan.parts = std::clamp(plan.parts, 1, std::min(most_row_parts, plan.out_h));
    crt_job job{&plan, source, out, pitch};
    if (plan.on_rows.rows) {
        run_row_parts_in_order(plan.parts, draw_band, &job, report_band, &job);
    } else {
        run_row_parts(plan.parts, draw_band, &job);
    }
}
