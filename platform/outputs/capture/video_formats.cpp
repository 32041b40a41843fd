// The video stream's pixel formats (bgr0, yuv420p) from the scaled screen's pixels.

#include "video_formats.h"

#include <algorithm>
#include <bit>

// Turns the scaled screen's 32-bit pixels into the bytes of a video frame. For bgr0 the pixels are
// passed on or repacked. For yuv420p the colours go through yuv_colour before they reach
// split_yuv420p, which does no colour conversion and only sorts the lanes into planes, averaging
// the chroma.
const uint8_t* pack_bgr0(const uint32_t* pixels, size_t count, std::vector<uint8_t>& scratch)
{
    // Here the result is the caller's own pixels, so it holds only while they stay unchanged.
    if constexpr (std::endian::native == std::endian::little)
        return reinterpret_cast<const uint8_t*>(pixels);
    scratch.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        scratch[i * 4] = static_cast<uint8_t>(pixels[i]);
        scratch[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        scratch[i * 4 + 2] = static_cast<uint8_t>(pixels[i] >> 16);
        scratch[i * 4 + 3] = 0;
    }
    return scratch.data();
}

uint32_t yuv_colour(uint32_t rgb)
{
    // BT.601 scaled to the limited range (219 steps of luma, 224 of chroma), 16-bit fixed point.
    const int32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Adding 32768 rounds to nearest. White gives 16 + 219 = 235 and black 16.
    const int32_t y = 16 + ((16829 * r + 33039 * g + 6416 * b + 32768) >> 16);
    // The chroma weights sum to zero, so each grey gets exactly 128 in U and V.
    const int32_t u = 128 + ((-9714 * r - 19070 * g + 28784 * b + 32768) >> 16);
    const int32_t v = 128 + ((28784 * r - 24103 * g - 4681 * b + 32768) >> 16);
    return static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(u) << 8 | static_cast<uint32_t>(v);
}

namespace {

// Written so that the compiler vectorises them.
void split_luma(const uint32_t* __restrict pixels, uint8_t* __restrict out, int w)
{
    for (int x = 0; x < w; ++x)
        out[x] = static_cast<uint8_t>(pixels[x] >> 16);
}

void split_chroma(const uint32_t* __restrict top, const uint32_t* __restrict bottom, uint8_t* __restrict out,
                  int half_w, int shift)
{
    for (int x = 0; x < half_w; ++x) {
        // Four samples sum to at most 1020, which fits 16 bits.
        const uint16_t sum = static_cast<uint16_t>(((top[2 * x] >> shift) & 0xFF) + ((top[2 * x + 1] >> shift) & 0xFF) +
                                                   ((bottom[2 * x] >> shift) & 0xFF) +
                                                   ((bottom[2 * x + 1] >> shift) & 0xFF));
        out[x] = static_cast<uint8_t>((sum + 2) >> 2);
    }
}

}  // namespace

void split_yuv420p(const uint32_t* pixels, int w, int h, int first, int count, uint8_t* yuv)
{
    // Widened to even bounds because two rows share one chroma row: first 3, count 2 redoes rows 2
    // to 5.
    const int y0 = std::max(0, first & ~1), y1 = std::min(h, (first + count + 1) & ~1);
    uint8_t* u_plane = yuv + static_cast<size_t>(w) * h;
    // Each chroma plane is a quarter of the luma's size: at 960x720, U starts at 691200 and V at
    // 864000.
    uint8_t* v_plane = u_plane + static_cast<size_t>(w / 2) * (h / 2);
    for (int y = y0; y < y1; y += 2) {
        const uint32_t* top = pixels + static_cast<size_t>(y) * w;
        split_luma(top, yuv + static_cast<size_t>(y) * w, w);
        split_luma(top + w, yuv + static_cast<size_t>(y + 1) * w, w);
        const size_t chroma_row = static_cast<size_t>(y / 2) * (w / 2);
        // Shift 8 picks the U lane, shift 0 the V lane.
        split_chroma(top, top + w, u_plane + chroma_row, w / 2, 8);
        split_chroma(top, top + w, v_plane + chroma_row, w / 2, 0);
    }
}
