// The flash meter: each pixel's changes between its extremes, and the fields that change
// together (flashes.h).
#include "flashes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float luminance_step = 0.1f;
constexpr float darker_below = 0.8f;
constexpr float red_step = 20.0f;
constexpr int32_t together_ms = static_cast<int32_t>(flash_together / 1000000);

// sRGB's 8-bit values in linear light.
struct linear_table {
    float values[256];
    linear_table()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};
const linear_table linear;

// Follows one signal of a pixel to `v`: true when it completes a change.
bool follow(const flash_pixel& was, flash_pixel& now, float v, float step, float darker_limit, int32_t at_ms)
{
    now = was;
    if (now.direction >= 0)
        now.high = std::max(now.high, v);
    if (now.direction <= 0)
        now.low = std::min(now.low, v);
    if (now.direction >= 0 && now.high - v >= step && v < darker_limit) {
        now.direction = -1;
        now.low = v;
    } else if (now.direction <= 0 && v - now.low >= step && now.low < darker_limit) {
        now.direction = 1;
        now.high = v;
    } else {
        return false;
    }
    now.changed_ms = at_ms;
    return true;
}

// Whether some field holds `needed` pixels of `bit` in `recent`, by a summed-area table.
bool field_holds(flash_meter& m, int bit)
{
    const int w = m.w, h = m.h, stride = w + 1;
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    int64_t total = 0;
    for (size_t i = 0; i < m.recent.size(); ++i)
        total += (m.recent[i] & mask) != 0;
    if (total < m.field_needed)
        return false;
    m.sums.assign(static_cast<size_t>(stride) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        int32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += (m.recent[static_cast<size_t>(y) * w + x] & mask) != 0;
            m.sums[static_cast<size_t>(y + 1) * stride + x + 1] = m.sums[static_cast<size_t>(y) * stride + x + 1] + row;
        }
    }
    for (int y = 0; y + m.field_h <= h; ++y)
        for (int x = 0; x + m.field_w <= w; ++x) {
            const int32_t* top = &m.sums[static_cast<size_t>(y) * stride + x];
            const int32_t* bottom = top + static_cast<size_t>(m.field_h) * stride;
            if (bottom[m.field_w] - bottom[0] - top[m.field_w] + top[0] >= m.field_needed)
                return true;
        }
    return false;
}

}  // namespace

float relative_luminance(uint32_t rgb)
{
    return 0.2126f * linear.values[rgb >> 16 & 0xFF] + 0.7152f * linear.values[rgb >> 8 & 0xFF] +
           0.0722f * linear.values[rgb & 0xFF];
}

float saturated_red(uint32_t rgb)
{
    const float r = linear.values[rgb >> 16 & 0xFF], g = linear.values[rgb >> 8 & 0xFF], b = linear.values[rgb & 0xFF];
    const float sum = r + g + b;
    if (sum <= 0 || r < 0.8f * sum)
        return 0;
    return std::max(0.0f, (r - g - b) * 320);
}

void start_flash_meter(flash_meter& meter, int w, int h, double area_share)
{
    meter = flash_meter{};
    meter.w = w;
    meter.h = h;
    meter.area_share = area_share;
    meter.field_w = std::max(1, static_cast<int>(std::lround(w * 341.0 / 1024)));
    meter.field_h = std::max(1, static_cast<int>(std::lround(h * 256.0 / 768)));
    meter.field_needed = std::max(1, static_cast<int>(std::ceil(meter.field_w * meter.field_h * area_share)));
    meter.recent.assign(static_cast<size_t>(w) * h, 0);
    for (auto& ways : meter.last_ms)
        ways[0] = ways[1] = -1000000;
    for (int s = 0; s < flash_signals; ++s)
        meter.next[s].resize(static_cast<size_t>(w) * h);
}

flash_step measure_flashes(flash_meter& m, const uint32_t* pixels, int64_t time)
{
    flash_step step;
    step.time = time;
    const size_t count = static_cast<size_t>(m.w) * m.h;
    const bool first = m.pixels[0].empty();
    if (first)
        m.origin = time;
    const int32_t at_ms = static_cast<int32_t>((time - m.origin) / 1000000);
    for (size_t i = 0; i < count; ++i) {
        const float v[flash_signals] = {relative_luminance(pixels[i]), saturated_red(pixels[i])};
        uint8_t bits = 0;
        for (int s = 0; s < flash_signals; ++s) {
            flash_pixel& now = m.next[s][i];
            if (first) {
                now = flash_pixel{};
                now.low = now.high = v[s];
                continue;
            }
            follow(m.pixels[s][i], now, v[s], s == 0 ? luminance_step : red_step, s == 0 ? darker_below : 1e9f, at_ms);
            const int way = now.direction > 0 ? 0 : 1;
            if (now.direction != 0 && at_ms - now.changed_ms < together_ms && now.changed_ms > m.last_ms[s][way])
                bits |= static_cast<uint8_t>(1u << (2 * s + way));
        }
        m.recent[i] = bits;
    }
    for (int s = 0; s < flash_signals; ++s) {
        for (int d = 0; d < 2; ++d)
            step.fired[s][d] = !first && field_holds(m, 2 * s + d);
        step.added[s] = step.fired[s][0] || step.fired[s][1];
    }
    return step;
}

void keep_flashes(flash_meter& m, const flash_step& step)
{
    for (int s = 0; s < flash_signals; ++s) {
        std::swap(m.pixels[s], m.next[s]);
        if (m.next[s].size() != m.pixels[s].size())
            m.next[s].resize(m.pixels[s].size());
        const int32_t at_ms = static_cast<int32_t>((step.time - m.origin) / 1000000);
        for (int d = 0; d < 2; ++d)
            if (step.fired[s][d])
                m.last_ms[s][d] = at_ms;
        for (int k = 0; k < step.added[s]; ++k) {
            if (m.event_count[s] == flash_event_memory) {
                std::memmove(m.events[s], m.events[s] + 1, sizeof(int64_t) * (flash_event_memory - 1));
                --m.event_count[s];
            }
            m.events[s][m.event_count[s]++] = step.time;
        }
    }
}

int transitions_in_second(const flash_meter& m, int signal, int64_t time)
{
    int n = 0;
    for (int k = 0; k < m.event_count[signal]; ++k)
        n += m.events[signal][k] > time - flash_second;
    return n;
}
