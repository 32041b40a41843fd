// The scale's row kernels: bytes blended, a row scaled across, two screens mixed; portable
// code the compiler vectorises, and AVX2 where the processor has it.
#include "scale_kernels.h"

#include "simd.h"

#include "platform/machine/vga_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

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

}  // namespace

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

namespace {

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

#endif

}  // namespace

#if defined(AVX2_KERNELS)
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

// The row's pixels through the colours once (or as they are, when they are 32-bit pixels
// already: `colours` null), then for every four columns both taps gathered (the second is
// always the pixel after the first, its weight 0 where the column shows one pixel) and blended
// in 16-bit lanes, without a branch: by the plan's byte shuffles where it has them.
WIDE_WHERE_IT_CAN
void scale_across(scale_plan& plan, const uint8_t* src, const uint32_t* colours, uint32_t* row, int part)
{
    // Each part has scratch of its own: parts scale rows through one plan at once.
    uint32_t* rgb = plan.row_colours.data() + static_cast<size_t>(part) * plan.row_stride;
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

void scale_row_across(scale_plan& plan, const uint32_t* row, uint32_t* out, int part)
{
    scale_across(plan, reinterpret_cast<const uint8_t*>(row), nullptr, out, part);
}

void blend_rows(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int count)
{
    blend_bytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b), weight,
                reinterpret_cast<uint8_t*>(out), static_cast<size_t>(count) * 4);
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

