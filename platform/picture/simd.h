// The picture's vector types, GCC's and Clang's: SSE2 on x86-64, NEON on ARM, SIMD128 in
// WebAssembly, and plain code where there is none. Internal to the picture room.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef uint16_t u16x16 __attribute__((vector_size(32)));
typedef int16_t i16x16 __attribute__((vector_size(32)));
typedef uint32_t u32x4 __attribute__((vector_size(16)));
typedef uint64_t u64x2 __attribute__((vector_size(16)));

// Lanes 0 and 2 of a, then of b; and lanes 1 and 3.
inline u32x4 even_lanes(u32x4 a, u32x4 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 0, 2, 4, 6);
#else
    return __builtin_shuffle(a, b, u32x4{0, 2, 4, 6});
#endif
}

inline u32x4 odd_lanes(u32x4 a, u32x4 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 1, 3, 5, 7);
#else
    return __builtin_shuffle(a, b, u32x4{1, 3, 5, 7});
#endif
}

// Each pixel of a and b (four lanes each, two pixels a vector) twice over.
inline u16x16 twice_low(u16x16 a)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, a, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7);
#else
    return __builtin_shuffle(a, u16x16{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7});
#endif
}

inline u16x16 twice_high(u16x16 a)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, a, 8, 9, 10, 11, 8, 9, 10, 11, 12, 13, 14, 15, 12, 13, 14, 15);
#else
    return __builtin_shuffle(a, u16x16{8, 9, 10, 11, 8, 9, 10, 11, 12, 13, 14, 15, 12, 13, 14, 15});
#endif
}

// Sixteen signed 16-bit lanes to bytes, each clipped to 0..255: one instruction or two where
// the processor has a saturating narrow.
inline u8x16 narrow_clipped(i16x16 v)
{
#if defined(__SSE2__) || defined(__wasm_simd128__) || defined(__ARM_NEON)
    u8x16 out;
#if defined(__SSE2__)
    __m128i half[2];
    std::memcpy(half, &v, sizeof v);
    const __m128i packed = _mm_packus_epi16(half[0], half[1]);
#elif defined(__wasm_simd128__)
    v128_t half[2];
    std::memcpy(half, &v, sizeof v);
    const v128_t packed = wasm_u8x16_narrow_i16x8(half[0], half[1]);
#else
    int16x8_t half[2];
    std::memcpy(half, &v, sizeof v);
    const uint8x16_t packed = vcombine_u8(vqmovun_s16(half[0]), vqmovun_s16(half[1]));
#endif
    std::memcpy(&out, &packed, sizeof out);
    return out;
#else
    v = v < 0 ? 0 : v;
    v = v > 255 ? 255 : v;
    return __builtin_convertvector(v, u8x16);
#endif
}

// On x86-64 Linux a kernel so marked is built twice, for AVX2's 32-byte vectors and for SSE2's,
// and the processor's own is taken when the program starts (not under ThreadSanitizer, whose
// start-up runs before the choice can be made).
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__) && \
    !defined(__SANITIZE_ADDRESS__)
#define WIDE_WHERE_IT_CAN __attribute__((target_clones("avx2", "default")))
// A kernel written for AVX2 alone, taken where the processor has it.
#include <immintrin.h>
#define AVX2_KERNELS 1
#define AVX2_KERNEL __attribute__((target("avx2")))
#else
#define WIDE_WHERE_IT_CAN
#endif
