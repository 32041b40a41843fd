#include "scale.h"

#include "simd.h"

#include "platform/machine/vga.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int palette_step_mixed = 8;  // DAC units: a fade's steps are one or two

// (a * (256 - w) + b * w) / 256 in each byte, computed as (a * 256 + (b - a) * w) / 256: the
// true value never exceeds 255 * 256, so 16-bit lanes that wrap give it exactly.
inline uint8_t blend_byte(uint8_t a, uint8_t b, uint16_t w)
{
    return static_cast<uint8_t>(static_cast<uint16_t>((a << 8) + (b - a) * w) >> 8);
}

// The same over n bytes with one weight: written so that the compiler vectorises it.
WIDE_WHERE_IT_CAN
void blend_bytes_plainly(const uint8_t* __restrict a, const uint8_t* __restrict b, uint16_t w,
                         uint8_t* __restrict out, size_t n)
{
    const uint16_t wa = static_cast<uint16_t>(256 - w);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * w) >> 8);
}

#if defined(AVX2_KERNELS)
bool has_avx2()
{
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return yes;
}

// 32 bytes at a time with one multiply a lane: the bytes widened in place (unpacked with
// zeros, which the pack at the end undoes), then (a * 256 + (b - a) * w) / 256 as blend_byte.
AVX2_KERNEL void blend_bytes_wide(const uint8_t* a, const uint8_t* b, uint16_t w, uint8_t* out, size_t n)
{
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i a_low = _mm256_unpacklo_epi8(va, zero), a_high = _mm256_unpackhi_epi8(va, zero);
        const __m256i b_low = _mm256_unpacklo_epi8(vb, zero), b_high = _mm256_unpackhi_epi8(vb, zero);
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_slli_epi16(a_low, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b_low, a_low), weight)), 8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_slli_epi16(a_high, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b_high, a_high), weight)),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    for (; i < n; ++i)
        out[i] = blend_byte(a[i], b[i], w);
}
#endif

void blend_bytes(const uint8_t* a, const uint8_t* b, uint16_t w, uint8_t* out, size_t n)
{
#if defined(AVX2_KERNELS)
    if (has_avx2()) {
        blend_bytes_wide(a, b, w, out, n);
        return;
    }
#endif
    blend_bytes_plainly(a, b, w, out, n);
}

// One source row scaled across into `row`: its pixels through the colours once (or as they
// are, when they are 32-bit pixels already: `colours` null), then for
// every four columns both taps gathered (the second is always the pixel after the first, its
// weight 0 where the column shows one pixel) and blended in 16-bit lanes, without a branch.
// The columns from `x` on, each blended from its two pixels one byte at a time.
void blend_columns(const scale_plan& plan, const uint32_t* rgb, int x, uint32_t* row)
{
    const uint16_t* first = plan.column_first.data();
    const uint16_t* weights = plan.column_weights.data();
    for (; x < plan.out_w; ++x) {
        const auto a = reinterpret_cast<const uint8_t*>(rgb + first[x]);
        auto out = reinterpret_cast<uint8_t*>(row + x);
        for (int lane = 0; lane < 4; ++lane)
            out[lane] = blend_byte(a[lane], a[lane + 4], weights[x * 4]);
    }
}

#if defined(AVX2_KERNELS)
// Four columns blended in 16-bit lanes: their first and second pixels picked out of the four
// source pixels from `rgb` by one shuffle each (the seconds' bytes lie four after the firsts').
AVX2_KERNEL inline __m256i blend_four(const uint32_t* rgb, const uint8_t* bytes, const uint16_t* weights)
{
    const __m256i pixels = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb)));
    const __m256i firsts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i a = _mm256_shuffle_epi8(pixels, firsts);
    const __m256i b = _mm256_shuffle_epi8(pixels, _mm256_add_epi8(firsts, _mm256_set1_epi8(4)));
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    const __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(sum, 8);
}

// The row's columns, eight at a time, as the plan's byte shuffles say.
AVX2_KERNEL void shuffle_across(const scale_plan& plan, const uint32_t* rgb, uint32_t* row)
{
    const uint16_t* first = plan.group_first.data();
    const uint8_t* bytes = plan.group_bytes.data();
    const uint16_t* weights = plan.column_weights.data();
    const int groups = plan.out_w / 4;
    int g = 0;
    for (; g + 2 <= groups; g += 2) {
        const __m256i low = blend_four(rgb + first[g], bytes + g * 32, weights + g * 16);
        const __m256i high = blend_four(rgb + first[g + 1], bytes + g * 32 + 32, weights + g * 16 + 16);
        // The pack interleaves the two by 64 bits; the permute puts the eight columns in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + g * 4), packed);
    }
    if (g < groups) {
        const __m256i four = blend_four(rgb + first[g], bytes + g * 32, weights + g * 16);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(four, four), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + g * 4), _mm256_castsi256_si128(packed));
    }
    blend_columns(plan, rgb, groups * 4, row);
}

// The byte shuffles of every four columns, if each four take their pixels from four source
// pixels or fewer (the picture at least 4/3 of the source's width), and the processor can.
void plan_shuffles(scale_plan& plan)
{
    plan.across_by_shuffle = false;
    const int groups = plan.out_w / 4;
    plan.group_first.assign(static_cast<size_t>(groups), 0);
    plan.group_bytes.assign(static_cast<size_t>(groups) * 32, 0x80);
    for (int g = 0; g < groups; ++g) {
        const int base = plan.column_first[g * 4];
        if (plan.column_first[g * 4 + 3] + 1 - base > 3)
            return;
        plan.group_first[g] = static_cast<uint16_t>(base);
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c)
                plan.group_bytes[g * 32 + (i >> 1) * 16 + ((i & 1) * 4 + c) * 2] =
                    static_cast<uint8_t>((plan.column_first[g * 4 + i] - base) * 4 + c);
    }
    plan.across_by_shuffle = has_avx2();
}
#else
void plan_shuffles(scale_plan& plan) { plan.across_by_shuffle = false; }
#endif

WIDE_WHERE_IT_CAN
void scale_across(scale_plan& plan, const uint8_t* src, const uint32_t* colours, uint32_t* row)
{
    uint32_t* rgb = plan.row_colours.data();
    const int src_w = plan.src_w, out_w = plan.out_w;
    if (colours) {
        int x = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Four pixels a load, two colours a store: the loop is bound by its loads and stores.
        for (; x + 4 <= src_w; x += 4) {
            uint32_t four;
            std::memcpy(&four, src + x, 4);
            const uint64_t low = colours[four & 0xFF] | uint64_t{colours[four >> 8 & 0xFF]} << 32;
            const uint64_t high = colours[four >> 16 & 0xFF] | uint64_t{colours[four >> 24]} << 32;
            std::memcpy(rgb + x, &low, 8);
            std::memcpy(rgb + x + 2, &high, 8);
        }
#endif
        for (; x < src_w; ++x)
            rgb[x] = colours[src[x]];
    } else {
        std::memcpy(rgb, src, static_cast<size_t>(src_w) * 4);
    }
    rgb[src_w] = rgb[src_w - 1];
#if defined(AVX2_KERNELS)
    if (plan.across_by_shuffle) {
        shuffle_across(plan, rgb, row);
        return;
    }
#endif
    const uint16_t* first = plan.column_first.data();
    const uint16_t* weights = plan.column_weights.data();
    int x = 0;
    for (; x + 4 <= out_w; x += 4) {
        uint64_t pairs[4];
        for (int i = 0; i < 4; ++i)
            std::memcpy(&pairs[i], rgb + first[x + i], 8);
        const u64x2 p01 = {pairs[0], pairs[1]}, p23 = {pairs[2], pairs[3]};
        const u32x4 a = even_lanes((u32x4)p01, (u32x4)p23);
        const u32x4 b = odd_lanes((u32x4)p01, (u32x4)p23);
        const u16x16 a16 = __builtin_convertvector((u8x16)a, u16x16);
        const u16x16 b16 = __builtin_convertvector((u8x16)b, u16x16);
        u16x16 w;
        std::memcpy(&w, weights + x * 4, sizeof w);
        const u8x16 blended = __builtin_convertvector(((a16 << 8) + (b16 - a16) * w) >> 8, u8x16);
        std::memcpy(row + x, &blended, sizeof blended);
    }
    blend_columns(plan, rgb, x, row);
}

// Where source row s lies scaled across: in the output row that shows it alone (the first
// such), so that it is scaled straight into its place and the rows that repeat it copy it from
// there; in the plan's own rows when no output row shows it alone.
uint32_t* scaled_row(scale_plan& plan, int s, uint8_t* out, int pitch)
{
    const int home = plan.home_rows[s];
    if (home >= 0)
        return reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(home) * pitch);
    return plan.scaled_rows.data() + static_cast<size_t>(s) * plan.out_w;
}

// Output row y from the rows scaled across. Two source rows alike blend to either of them.
void scale_down(scale_plan& plan, int y, const uint8_t* pixels, size_t row_bytes, uint8_t* out, int pitch)
{
    const scale_tap& t = plan.rows[y];
    const size_t bytes = static_cast<size_t>(plan.out_w) * 4;
    uint8_t* row = out + static_cast<ptrdiff_t>(y) * pitch;
    const auto a = reinterpret_cast<const uint8_t*>(scaled_row(plan, t.first, out, pitch));
    if (a == row)
        return;  // the row's own source row, scaled into it
    if (t.weight == 0 ||
        std::memcmp(pixels + t.first * row_bytes, pixels + t.second * row_bytes, row_bytes) == 0) {
        std::memcpy(row, a, bytes);
        return;
    }
    const auto b = reinterpret_cast<const uint8_t*>(scaled_row(plan, t.second, out, pitch));
    blend_bytes(a, b, t.weight, row, bytes);
}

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
    plan.row_colours.assign(static_cast<size_t>(src_w) + 4, 0);
    forget_drawn(plan);
}

void forget_drawn(scale_plan& plan) { plan.drawn = false; }

namespace {

// Scales the source rows marked in `changed` (all when null) across, and draws each output
// row whose taps take a changed row as soon as its last source row is scaled, while that row
// is still in the cache. Returns the first and last output rows drawn (-1 when none).
std::pair<int, int> scale_changed(scale_plan& plan, const uint8_t* pixels, const uint32_t* colours, uint8_t* out,
                                  int pitch, const uint8_t* changed)
{
    std::pair<int, int> drawn{-1, -1};
    int y = 0;
    const size_t row_pixels = static_cast<size_t>(plan.src_w) * (colours ? 1 : 4);  // bytes
    for (int s = 0; s < plan.src_h; ++s) {
        uint32_t* scaled = scaled_row(plan, s, out, pitch);
        const uint8_t* src = pixels + s * row_pixels;
        // A row like the one above (a mosaic's block, an empty band) is scaled already.
        if (!changed || changed[s]) {
            if (s > 0 && std::memcmp(src, src - row_pixels, row_pixels) == 0)
                std::memcpy(scaled, scaled_row(plan, s - 1, out, pitch), static_cast<size_t>(plan.out_w) * 4);
            else
                scale_across(plan, src, colours, scaled);
        }
        for (; y < plan.out_h; ++y) {
            const scale_tap& t = plan.rows[y];
            const int last = t.weight != 0 ? t.second : t.first;
            if (last > s)
                break;
            if (changed && !changed[t.first] && !(t.weight != 0 && changed[t.second]))
                continue;
            scale_down(plan, y, pixels, row_pixels, out, pitch);
            drawn.first = drawn.first < 0 ? y : drawn.first;
            drawn.second = y;
        }
    }
    return drawn;
}

}  // namespace

void scale_row_across(scale_plan& plan, const uint32_t* row, uint32_t* out)
{
    scale_across(plan, reinterpret_cast<const uint8_t*>(row), nullptr, out);
}

void blend_rows(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int count)
{
    blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), weight,
                reinterpret_cast<uint8_t*>(out), static_cast<size_t>(count) * 4);
}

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

void mix_screens(const vga_view& older, const uint32_t* older_colours, const vga_view& newer,
                 const uint32_t* newer_colours, int older_weight, uint32_t* out)
{
    const size_t count = static_cast<size_t>(newer.width) * newer.height;
    const uint16_t w = static_cast<uint16_t>(older_weight);
    constexpr size_t chunk = 256;
    uint32_t a[chunk], b[chunk];
    for (size_t at = 0; at < count; at += chunk) {
        const size_t n = std::min(chunk, count - at);
        for (size_t i = 0; i < n; ++i) {
            a[i] = older_colours[older.pixels[at + i]];
            b[i] = newer_colours[newer.pixels[at + i]];
        }
        // The newer frame with the older mixed in: b + (a - b) * w / 256 in each byte.
        blend_bytes(reinterpret_cast<const uint8_t*>(b), reinterpret_cast<const uint8_t*>(a), w,
                    reinterpret_cast<uint8_t*>(out + at), n * 4);
    }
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
