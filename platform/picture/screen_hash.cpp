// A fingerprint of what the screen shows: a 64-bit FNV-1a hash.

#include "screen_hash.h"

#include <cstddef>

namespace {

// Chains one running hash through a six-byte header, the pixels and the DAC, so their order
// matters.
constexpr uint64_t fnv_offset = 14695981039346656037ull;
constexpr uint64_t fnv_prime = 1099511628211ull;

// Continues from `hash`, so chained calls equal one pass over the joined bytes.
uint64_t add_bytes(uint64_t hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * fnv_prime;
    return hash;
}

}  // namespace

uint64_t hash_screen(const vga_view& view)
{
    // Low byte first whatever the host's byte order: width 320 gives 0x40, 0x01.
    const uint8_t header[6] = {static_cast<uint8_t>(view.width), static_cast<uint8_t>(view.width >> 8),
                               static_cast<uint8_t>(view.height), static_cast<uint8_t>(view.height >> 8),
                               view.pixel_mask, view.border};
    uint64_t hash = add_bytes(fnv_offset, header, sizeof header);
    hash = add_bytes(hash, view.pixels, static_cast<size_t>(view.width) * view.height);
    return add_bytes(hash, view.dac, 768);
}
