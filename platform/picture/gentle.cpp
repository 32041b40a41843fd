// The gentle mode's softening of each presented picture (gentle.h).
#include "gentle.h"

#include <algorithm>
#include <cstring>

namespace {

// A field's share of a picture counted as flashing: below the quarter the analyser counts, so
// that what the presented picture's scale blurs across a field's edge never tips it over.
constexpr double gentle_area_share = 0.15;
// Transitions a second a pixel may make, of either signal: two flashes, under three.
constexpr int transitions_allowed = 4;
constexpr int search_steps = 4;

// Whether the picture last measured keeps every field within the limits.
bool within_limits(gentle_state& g)
{
    for (int s = 0; s < flash_signals; ++s)
        if (field_reaches(g.meter, s, transitions_allowed + 1))
            return false;
    return true;
}

// The picture `weight` / 256 of the way from what was shown to `target`, each byte alike.
void mix_toward(gentle_state& g, const uint32_t* target, int weight)
{
    const size_t count = g.shown.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = g.shown[i], b = target[i];
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
            out |= static_cast<uint32_t>(ca + (cb - ca) * weight / 256) << shift;
        }
        g.candidate[i] = out;
    }
}

}  // namespace

void forget_gentle(gentle_state& gentle)
{
    gentle.shown.clear();
    gentle.meter = flash_meter{};
}

const uint32_t* soften_picture(gentle_state& g, const uint32_t* target, int w, int h, int64_t time, bool* changed)
{
    const size_t count = static_cast<size_t>(w) * h;
    time = std::max(time, g.last_time);
    g.last_time = time;
    if (g.shown.size() != count || g.meter.w != w || g.meter.h != h) {
        // Another size: the first picture of a mode, shown as it is.
        start_flash_meter(g.meter, w, h, gentle_area_share, transitions_allowed + 1);
        g.shown.assign(target, target + count);
        g.candidate.resize(count);
        measure_flashes(g.meter, g.shown.data(), time);
        keep_flashes(g.meter);
        if (changed)
            *changed = true;
        return g.shown.data();
    }
    const bool same = std::memcmp(g.shown.data(), target, count * 4) == 0;
    measure_flashes(g.meter, target, time);
    if (same || within_limits(g)) {
        keep_flashes(g.meter);
        if (!same)
            std::memcpy(g.shown.data(), target, count * 4);
        if (changed)
            *changed = !same;
        return g.shown.data();
    }
    // The largest step toward the target that keeps within the limits; none at all always does,
    // as it adds no transition.
    int safe = 0, unsafe = 256;
    for (int k = 0; k < search_steps; ++k) {
        const int weight = (safe + unsafe) / 2;
        mix_toward(g, target, weight);
        measure_flashes(g.meter, g.candidate.data(), time);
        if (within_limits(g))
            safe = weight;
        else
            unsafe = weight;
    }
    mix_toward(g, target, safe);
    measure_flashes(g.meter, g.candidate.data(), time);
    keep_flashes(g.meter);
    const bool moved = std::memcmp(g.shown.data(), g.candidate.data(), count * 4) != 0;
    std::swap(g.shown, g.candidate);
    if (changed)
        *changed = moved;
    return g.shown.data();
}
