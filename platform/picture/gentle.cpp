// The gentle mode's softening of each presented picture (gentle.h).
#include "gentle.h"

#include <algorithm>
#include <cstring>

namespace {

// A field's share of a picture counted as changed: below the quarter the analyser counts, so
// that what the presented picture's scale blurs across a field's edge never tips it over.
constexpr double gentle_area_share = 0.15;
// The picture's transitions a second presented, of either signal: two flashes, under three.
constexpr int transitions_allowed = 3;
constexpr int search_steps = 4;

bool within_limits(const gentle_state& g, const flash_step& step)
{
    for (int s = 0; s < flash_signals; ++s)
        if (step.added[s] > 0 && transitions_in_second(g.meter, s, step.time) + step.added[s] > transitions_allowed)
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
        start_flash_meter(g.meter, w, h, gentle_area_share);
        g.shown.assign(target, target + count);
        g.candidate.resize(count);
        keep_flashes(g.meter, measure_flashes(g.meter, g.shown.data(), time));
        if (changed)
            *changed = true;
        return g.shown.data();
    }
    const bool same = std::memcmp(g.shown.data(), target, count * 4) == 0;
    flash_step step = measure_flashes(g.meter, target, time);
    if (same || within_limits(g, step)) {
        keep_flashes(g.meter, step);
        if (!same)
            std::memcpy(g.shown.data(), target, count * 4);
        if (changed)
            *changed = !same;
        return g.shown.data();
    }
    // The largest step toward the target that keeps within the limits; none at all always does.
    int safe = 0, unsafe = 256;
    for (int k = 0; k < search_steps; ++k) {
        const int weight = (safe + unsafe) / 2;
        mix_toward(g, target, weight);
        if (within_limits(g, measure_flashes(g.meter, g.candidate.data(), time)))
            safe = weight;
        else
            unsafe = weight;
    }
    mix_toward(g, target, safe);
    step = measure_flashes(g.meter, g.candidate.data(), time);
    keep_flashes(g.meter, step);
    const bool moved = std::memcmp(g.shown.data(), g.candidate.data(), count * 4) != 0;
    std::swap(g.shown, g.candidate);
    if (changed)
        *changed = moved;
    return g.shown.data();
}
