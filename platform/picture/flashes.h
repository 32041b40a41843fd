// Flashes in a sequence of presented pictures, counted as WCAG 2.3.1 defines them: a general
// flash is a pair of opposing changes of 0.1 or more in relative luminance (sRGB) where the
// darker state is below 0.8; a red flash a pair of opposing changes of 20 or more in the
// saturated-red value (R - G - B) * 320 of a pixel whose red is 80% of R + G + B or more, the
// colours in linear light from 0 to 1.
// Each pixel's changes are followed between its own extremes, so a fade counts once however
// many pictures it takes. A transition of the picture is made when a quarter (`area_share`) of
// some 10-degree field has changed the same way within `together`, since the picture's last
// transition that way: the field is the 341x256 of a 1024x768 picture, at that proportion of
// the picture measured. Where one part of a field brightens as another darkens, as a picture
// swapped for its negative does, that is one transition of the picture. The meter is a
// pure function of the pictures and their times: the flash analyser reports with it and the
// gentle mode keeps the pictures it presents under its limits.
#pragma once

#include <cstdint>
#include <vector>

constexpr int flash_signals = 2;                   // 0: relative luminance, 1: saturated red
constexpr int64_t flash_second = 1000000000;       // ns: flashes are counted in any one second
constexpr int64_t flash_together = 40000000;       // ns within which a field's changes are one
constexpr int flash_event_memory = 72;             // a second's transitions, at most one a picture

// One pixel's state for one signal: its extremes since its last change, and that change.
struct flash_pixel {
    float low = 0, high = 0;
    int32_t changed_ms = -1000000;  // the last change's time, in ms from the meter's start
    int8_t direction = 0;           // +1 brighter, -1 darker, 0 none yet
};

struct flash_meter {
    int w = 0, h = 0;
    double area_share = 0.25;
    int field_w = 0, field_h = 0, field_needed = 0;
    int64_t origin = 0;  // the first picture's time
    std::vector<flash_pixel> pixels[flash_signals], next[flash_signals];
    std::vector<int32_t> sums;                   // the summed-area table of one map
    std::vector<uint8_t> recent;                 // per pixel: bit 2s+0 brighter, 2s+1 darker, lately
    int32_t last_ms[flash_signals][2] = {};      // the picture's last transition each way
    int64_t events[flash_signals][flash_event_memory] = {};  // the picture's transitions, newest last
    int event_count[flash_signals] = {};
};

// What one more picture does: the transitions of the picture it adds, per signal.
struct flash_step {
    int64_t time = 0;
    bool fired[flash_signals][2] = {};  // a field changed that way
    int added[flash_signals] = {};      // 1 when it did either way
};

// A meter for pictures w x h (0x00RRGGBB), counting a field's share `area_share` as changed.
void start_flash_meter(flash_meter& meter, int w, int h, double area_share);
// Measures `pixels` shown at `time` (ns, never earlier than the last) without keeping it.
flash_step measure_flashes(flash_meter& meter, const uint32_t* pixels, int64_t time);
// Keeps the picture of the last measure_flashes, whose step it returned.
void keep_flashes(flash_meter& meter, const flash_step& step);
// The picture's transitions of `signal` kept in the second up to `time` (after time - 1 s).
int transitions_in_second(const flash_meter& meter, int signal, int64_t time);

// The signals of one pixel.
float relative_luminance(uint32_t rgb);
float saturated_red(uint32_t rgb);
