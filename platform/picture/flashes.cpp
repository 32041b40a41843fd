// The flash meter: each pixel's changes between its extremes, counted over the last second,
// and the fields where a share of the pixels made as many (flashes.h).
#include "flashes.h"

#include <algorithm>
#include <cmath>

namespace {

// The luminance limits are on a scale of 0 to 1, while the red step is on that of saturated_red,
// which runs from 0 to 320.
constexpr float luminance_step = 0.1f;
constexpr float darker_below = 0.8f;
constexpr float red_step = 20.0f;
constexpr int32_t second_ms = static_cast<int32_t>(flash_second / 1000000);

// sRGB's 8-bit values in linear light.
struct linear_table {
    float values[256];
    linear_table()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // The straight part near black covers values 0 to 10 (10 / 255 is about 0.039); from
            // 11 on the power curve applies.
            values[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};
// Built once during static initialisation, so relative_luminance and saturated_red give proper
// values only after this object is constructed.
const linear_table linear;

constexpr int32_t together_ms = static_cast<int32_t>(flash_together / 1000000);

// Follows one signal of a pixel to `v`, at `at_ms`.
void follow(const flash_pixel& was, flash_pixel& now, float v, float step, float darker_limit, int32_t at_ms)
{
    // Starts from the kept state and writes only to `now`, so one kept picture can be the base for
    // several candidates. Until a first change the direction is 0 and both extremes move;
    // afterwards only the extreme in the direction of the last change does.
    now = was;
    if (now.direction >= 0)
        now.high = std::max(now.high, v);
    if (now.direction <= 0)
        now.low = std::min(now.low, v);
    // Measured from the extreme, not from the previous picture, so small steps add up. Luminance
    // going 0.50, 0.45, 0.38 turns darker at 0.38, since 0.50 - 0.38 reaches 0.1. Falling on to
    // 0.30 only lowers `low`, and a rise to 0.41 is then the next change.
    if (now.direction >= 0 && now.high - v >= step && v < darker_limit) {
        now.direction = -1;
        now.low = v;
    } else if (now.direction <= 0 && v - now.low >= step && now.low < darker_limit) {
        now.direction = 1;
        now.high = v;
    } else {
        // Without a new change the earlier changed_ms and counted stay, so a change still waiting
        // for its field can become a transition in a later picture.
        return;
    }
    now.changed_ms = at_ms;
    now.counted = false;
}

// The summed-area table of one bit of `bits`, w x h.
void sum_bit(const std::vector<uint8_t>& bits, int w, int h, uint8_t mask, std::vector<int32_t>& sums)
{
    // Row 0 and column 0 of the table stay zero, so a rectangle touching the top or left edge
    // needs no special case.
    const int stride = w + 1;
    sums.assign(static_cast<size_t>(stride) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        int32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += (bits[static_cast<size_t>(y) * w + x] & mask) != 0;
            sums[static_cast<size_t>(y + 1) * stride + x + 1] = sums[static_cast<size_t>(y) * stride + x + 1] + row;
        }
    }
}

// The table's count in the field centred on x, y (clipped to the picture).
int32_t field_around(const flash_meter& m, const std::vector<int32_t>& sums, int x, int y)
{
    const int stride = m.w + 1;
    const int x0 = std::max(0, x - m.field_w / 2), x1 = std::min(m.w, x0 + m.field_w);
    const int y0 = std::max(0, y - m.field_h / 2), y1 = std::min(m.h, y0 + m.field_h);
    return sums[static_cast<size_t>(y1) * stride + x1] - sums[static_cast<size_t>(y0) * stride + x1] -
           sums[static_cast<size_t>(y1) * stride + x0] + sums[static_cast<size_t>(y0) * stride + x0];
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
    // The first test also keeps black out of the ratio. Pure red gives 1 * 320 = 320.
    if (sum <= 0 || r < 0.8f * sum)
        return 0;
    return std::max(0.0f, (r - g - b) * 320);
}

void start_flash_meter(flash_meter& meter, int w, int h, double area_share, int remembered)
{
    meter = flash_meter{};
    meter.w = w;
    meter.h = h;
    // Heads, live counts and totals are bytes and the ring's size is a divisor, hence 1 to 255.
    meter.remembered = std::clamp(remembered, 1, 255);
    meter.field_w = std::max(1, static_cast<int>(std::lround(w * 341.0 / 1024)));
    meter.field_h = std::max(1, static_cast<int>(std::lround(h * 256.0 / 768)));
    // For 320x200 the field is 107 x 67 = 7169 pixels, and a share of 0.25 needs 1793 of them. At
    // least 1 is required, so a field without any transition never qualifies.
    meter.field_needed = std::max(1, static_cast<int>(std::ceil(meter.field_w * meter.field_h * area_share)));
    const size_t count = static_cast<size_t>(w) * h;
    meter.fresh.assign(count, 0);
    meter.recent.assign(count, 0);
    for (int s = 0; s < flash_signals; ++s) {
        meter.pixels[s].resize(count);
        meter.next[s].resize(count);
        meter.times[s].assign(count * meter.remembered, -2 * second_ms);
        meter.heads[s].assign(count, 0);
        meter.live[s].assign(count, 0);
        meter.counts[s].assign(count, 0);
    }
}

void measure_flashes(flash_meter& m, const uint32_t* pixels, int64_t time)
{
    const size_t count = static_cast<size_t>(m.w) * m.h;
    if (!m.started)
        m.origin = time;
    m.at_ms = static_cast<int32_t>((time - m.origin) / 1000000);
    const int32_t since = m.at_ms - second_ms;  // transitions after this are in the second
    const int r = m.remembered;
    // Each pixel's signals followed, and which changed which way lately.
    for (size_t i = 0; i < count; ++i) {
        const float v[flash_signals] = {relative_luminance(pixels[i]), saturated_red(pixels[i])};
        uint8_t bits = 0;
        for (int s = 0; s < flash_signals; ++s) {
            flash_pixel& now = m.next[s][i];
            // The first picture only sets the extremes: with no direction its pixels set no bits,
            // so it makes no transitions.
            if (!m.started) {
                now = flash_pixel{};
                now.low = now.high = v[s];
                continue;
            }
            follow(m.pixels[s][i], now, v[s], s == 0 ? luminance_step : red_step, s == 0 ? darker_below : 1e9f,
                   m.at_ms);
            // A change stays a candidate for under 100 ms, so that pixels changing a few pictures
            // apart still count together in one field.
            if (now.direction != 0 && m.at_ms - now.changed_ms < together_ms)
                bits |= static_cast<uint8_t>(1u << (2 * s + (now.direction > 0 ? 0 : 1)));
        }
        m.recent[i] = bits;
        m.fresh[i] = 0;
    }
    for (int s = 0; s < flash_signals; ++s) {
        // way_sums is shared by the signals and rebuilt for each. When nothing changed it keeps
        // old sums, which are not read because every pixel's way_bits is 0.
        const bool any = std::any_of(m.recent.begin(), m.recent.end(), [s](uint8_t b) { return (b >> (2 * s) & 3) != 0; });
        if (any)
            for (int way = 0; way < 2; ++way)
                sum_bit(m.recent, m.w, m.h, static_cast<uint8_t>(1u << (2 * s + way)), m.way_sums[way]);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const size_t i = static_cast<size_t>(y) * m.w + x;
                // The transitions that left the second go; they depend on the time alone, so
                // candidates measured at one time all see the same.
                const int32_t* t = &m.times[s][i * r];
                uint8_t& live = m.live[s][i];
                // The oldest live entry lies `live` places behind the head; adding r keeps the
                // index from going negative. With r = 8, head 2 and live 3 it is slot 7, then 0
                // and 1. A transition exactly one second old is dropped.
                while (live > 0 && t[(m.heads[s][i] + r - live) % r] <= since)
                    --live;
                // A recent change not counted yet is a transition once a share of the field
                // around it changed the same way.
                const uint8_t way_bits = m.recent[i] >> (2 * s) & 3;
                const flash_pixel& now = m.next[s][i];
                bool transition = false;
                if (way_bits && !now.counted)
                    transition = field_around(m, m.way_sums[way_bits & 1 ? 0 : 1], x, y) >= m.field_needed;
                if (transition)
                    m.fresh[i] |= static_cast<uint8_t>(1u << s);
                // Counts the candidate's transition without storing it; the ring changes only in
                // keep_flashes.
                m.counts[s][i] = static_cast<uint8_t>(std::min(live + (transition ? 1 : 0), r));
            }
    }
}

void keep_flashes(flash_meter& m)
{
    const size_t count = static_cast<size_t>(m.w) * m.h;
    const int r = m.remembered;
    for (int s = 0; s < flash_signals; ++s) {
        // Call once after each measure_flashes: a second call would swap the older state back and
        // store the fresh transitions again.
        std::swap(m.pixels[s], m.next[s]);
        for (size_t i = 0; i < count; ++i)
            if (m.fresh[i] & (1u << s)) {
                // The transition in the second from its change on.
                m.pixels[s][i].counted = true;
                uint8_t& head = m.heads[s][i];
                // Stored under the time of the pixel's own change, which can precede the picture
                // where enough of the field had followed. When the ring is full this overwrites
                // the oldest entry.
                m.times[s][i * r + head] = m.pixels[s][i].changed_ms;
                head = static_cast<uint8_t>((head + 1) % r);
                m.live[s][i] = static_cast<uint8_t>(std::min(m.live[s][i] + 1, r));
            }
    }
    m.started = true;
}

bool field_reaches(flash_meter& m, int signal, int transitions)
{
    if (transitions <= 0)
        return true;
    const int w = m.w, h = m.h, stride = w + 1;
    const std::vector<uint8_t>& counts = m.counts[signal];
    int64_t total = 0;
    for (uint8_t c : counts)
        total += c >= transitions;
    // A picture with too few such pixels in total cannot have them in one field, which saves
    // building the table.
    if (total < m.field_needed)
        return false;
    m.sums.assign(static_cast<size_t>(stride) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        int32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += counts[static_cast<size_t>(y) * w + x] >= transitions;
            m.sums[static_cast<size_t>(y + 1) * stride + x + 1] = m.sums[static_cast<size_t>(y) * stride + x + 1] + row;
        }
    }
    // Only fields wholly inside the picture are tried, at every position, unlike the clipped ones
    // of field_around.
    for (int y = 0; y + m.field_h <= h; ++y)
        for (int x = 0; x + m.field_w <= w; ++x) {
            const int32_t* top = &m.sums[static_cast<size_t>(y) * stride + x];
            const int32_t* bottom = top + static_cast<size_t>(m.field_h) * stride;
            if (bottom[m.field_w] - bottom[0] - top[m.field_w] + top[0] >= m.field_needed)
                return true;
        }
    return false;
}

int most_transitions(flash_meter& m, int signal)
{
    // Next to the last picture's, the answer moves by a step or two.
    int k = std::min(m.last_most[signal], m.remembered);
    while (k < m.remembered && field_reaches(m, signal, k + 1))
        ++k;
    while (k > 0 && !field_reaches(m, signal, k))
        --k;
    m.last_most[signal] = k;
    return k;
}
