// The flash meter on made-up sequences, and the gentle mode keeping a flashing one under the
// limits while a calm one passes exactly as it is.
#include "platform/machine/vga_view.h"
#include "platform/picture/flashes.h"
#include "platform/picture/gentle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Synthetic pictures, each a function of the frame number, are fed one per 70 Hz frame to the
// flash meter, whose highest count per signal is compared with a range worked out by hand. The
// gentle mode is then judged by that same meter: its output, not its input, is measured, and also
// compared pixel by pixel with what went in. Meter and gentle state carry over from frame to
// frame, so each sequence gets fresh ones and plays in time order.
constexpr int w = 64, h = 48;
const int64_t frame_ns = vga_clocks_to_ns(vga_clocks_320x200);  // 70.086 a second

// A picture of one colour, `share` of its rows from the top in `colour` and the rest in `rest`.
std::vector<uint32_t> picture(uint32_t colour, double share = 1, uint32_t rest = 0)
{
    // The share is cut down to whole rows: 0.05 of 48 gives 2 rows, 0.34 gives 16, exactly a
    // third.
    std::vector<uint32_t> p(static_cast<size_t>(w) * h, rest);
    std::fill(p.begin(), p.begin() + static_cast<ptrdiff_t>(share * h) * w, colour);
    return p;
}

uint32_t grey(double luminance_like)
{
    // The clamp matters to the fades, which run past their ends: 1 - |k - 70| / 70 is negative
    // from frame 141 on and stays black. Adding 0.5 rounds to nearest, so 0.2 becomes 51 and 0.8
    // becomes 204.
    const uint32_t v = static_cast<uint32_t>(std::clamp(luminance_like, 0.0, 1.0) * 255 + 0.5);
    return v << 16 | v << 8 | v;
}

// Index 0 is the general signal and index 1 the red one, as the expectations below read them.
struct most {
    int transitions[flash_signals] = {};
};

// The most transitions of each signal in any second of `frames` pictures made by `make`, as
// the analyser counts them.
most measure(int frames, const std::function<std::vector<uint32_t>(int)>& make)
{
    flash_meter meter;
    start_flash_meter(meter, w, h, 0.25, 70);
    most m;
    // The count is read after every frame and the highest kept, so a busy second in mid-sequence
    // still shows in the result.
    for (int k = 0; k < frames; ++k) {
        const std::vector<uint32_t> p = make(k);
        measure_flashes(meter, p.data(), k * frame_ns);
        keep_flashes(meter);
        for (int s = 0; s < flash_signals; ++s)
            m.transitions[s] = std::max(m.transitions[s], most_transitions(meter, s));
    }
    return m;
}

// Every 3.5 frames, as the flashing poster swaps its pictures.
bool second_phase(int k) { return (k * 2 / 7) % 2 == 1; }

}  // namespace

TEST(flashes, counted_as_the_guidelines_define_them)
{
    struct sequence {
        const char* what;
        std::function<std::vector<uint32_t>(int)> make;
        int general_at_least, general_at_most, red_at_least, red_at_most;
    };
    // The phases of second_phase last 4 and 3 frames in turn (0 to 3, 4 to 6, 7 to 10), so 70
    // frames hold 20 swaps; 19 to 21 allows for where the second begins. Swaps every 18 frames fit
    // 4 to a second, as a fifth would come 72 frames after the first.
    const sequence sequences[] = {
        {"the whole picture between 0.2 and 0.8, ten times a second",
         [](int k) { return picture(grey(second_phase(k) ? 0.8 : 0.2)); }, 19, 21, 0, 0},
        {"black and white, twice a second", [](int k) { return picture(grey((k / 18) % 2)); }, 4, 4, 0, 0},
        {"a fade from black to white over a second, and back", [](int k) { return picture(grey(1 - std::abs(k - 70) / 70.0)); },
         1, 2, 0, 0},
        {"bright flicker, the darker state above 0.8",
         [](int k) { return picture(second_phase(k) ? 0xFFFFFF : 0xF0F0F0); }, 0, 0, 0, 0},
        {"a flashing strip too small for a quarter of any field",
         [](int k) { return picture(second_phase(k) ? 0xFFFFFF : 0, 0.05); }, 0, 0, 0, 0},
        {"a flashing band a third of the picture high",
         [](int k) { return picture(second_phase(k) ? 0xFFFFFF : 0, 0.34); }, 19, 21, 0, 0},
        {"a picture and its negative", [](int k) {
             // The two halves trade places, so the picture's mean brightness never moves; only a
             // count made by area can find these swaps.
             return second_phase(k) ? picture(0xFFFFFF, 0.5, 0) : picture(0, 0.5, 0xFFFFFF);
         }, 19, 21, 0, 0},
        {"saturated red and black", [](int k) { return picture(second_phase(k) ? 0xFF0000 : 0); }, 19, 21, 19, 21},
        {"red and a dim red, each saturated", [](int k) { return picture(second_phase(k) ? 0xFF0000 : 0x600000); },
         19, 21, 19, 21},
        {"amber and black: too little red for a red flash",
         [](int k) { return picture(second_phase(k) ? 0xFFB000 : 0); }, 19, 21, 0, 0},
    };
    for (const sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // 210 frames are about three seconds, enough for the fade to rise, fall and rest on black.
        const most m = measure(210, s.make);
        EXPECT_GE(m.transitions[0], s.general_at_least);
        EXPECT_LE(m.transitions[0], s.general_at_most);
        EXPECT_GE(m.transitions[1], s.red_at_least);
        EXPECT_LE(m.transitions[1], s.red_at_most);
    }
}

TEST(gentle, a_flashing_picture_is_presented_under_the_limits_and_a_calm_one_exactly)
{
    struct sequence {
        const char* what;
        std::function<std::vector<uint32_t>(int)> make;
        bool calm;
    };
    // The calm cases do change: the two-frame flash makes one rise and one fall, well within the
    // limit, and so must come through untouched.
    const sequence sequences[] = {
        {"the poster's swap", [](int k) { return picture(grey(second_phase(k) ? 0.8 : 0.2)); }, false},
        {"red and black", [](int k) { return picture(second_phase(k) ? 0xFF0000 : 0); }, false},
        {"a picture and its negative", [](int k) {
             return second_phase(k) ? picture(0xFFFFFF, 0.5, 0) : picture(0, 0.5, 0xFFFFFF);
         }, false},
        {"a white flash of two frames", [](int k) { return picture(k == 40 || k == 41 ? 0xFFFFFF : 0); }, true},
        {"a fade", [](int k) { return picture(grey(k / 210.0)); }, true},
    };
    for (const sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        gentle_state gentle;
        flash_meter meter;
        start_flash_meter(meter, w, h, 0.25, 70);
        int worst = 0;
        bool exact = true;
        for (int k = 0; k < 280; ++k) {
            const std::vector<uint32_t> target = s.make(k);
            const uint32_t* shown = soften_picture(gentle, target.data(), w, h, k * frame_ns, nullptr);
            // Once one frame differs, exact stays false for the rest of the sequence.
            exact = exact && std::equal(target.begin(), target.end(), shown);
            measure_flashes(meter, shown, k * frame_ns);
            keep_flashes(meter);
            for (int signal = 0; signal < flash_signals; ++signal)
                worst = std::max(worst, most_transitions(meter, signal));
        }
        // A flash is a pair of opposing transitions, so six of them make three flashes.
        EXPECT_LE(worst, 6) << "three flashes a second at most";
        // This checks both ways: a calm sequence may not be altered at all, and a flashing one
        // must be altered at least once.
        EXPECT_EQ(exact, s.calm) << "softened only where it flashes";
    }
}

TEST(gentle, a_picture_of_another_size_starts_afresh)
{
    gentle_state gentle;
    const std::vector<uint32_t> white = picture(0xFFFFFF), black(static_cast<size_t>(32) * 24, 0);
    bool changed = false;
    EXPECT_EQ(*soften_picture(gentle, white.data(), w, h, 0, &changed), 0xFFFFFFu);
    EXPECT_TRUE(changed);
    // White turns to black one frame later, yet the first pixel is already fully black: nothing of
    // the larger picture is blended in.
    EXPECT_EQ(*soften_picture(gentle, black.data(), 32, 24, frame_ns, &changed), 0u);
    soften_picture(gentle, black.data(), 32, 24, 2 * frame_ns, &changed);
    EXPECT_FALSE(changed) << "the same picture again";
}
