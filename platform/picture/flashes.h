// Flashes in a sequence of presented pictures, counted as WCAG 2.3.1 defines them: a general
// flash is a pair of opposing changes of 0.1 or more in relative luminance (sRGB) where the
// darker state is below 0.8; a red flash a pair of opposing changes of 20 or more in the
// saturated-red value (R - G - B) * 320 of a pixel whose red is 80% of R + G + B or more, the
// colours in linear light from 0 to 1. Each pixel's changes are followed between its own
// extremes, so that a fade counts once however many pictures it takes, and a change counts only
// once the pixel has come back from the one before by as much. A change is a transition where
// it is part of a flash, not of something moving: where, within `flash_together`, a quarter
// (`area_share`) of the field around the pixel changed the same way. A second holds k
// transitions (k / 2 flashes) where that share of the pixels of some 10-degree field made k
// each within it: the field is the 341x256 of a 1024x768 picture, at that proportion of the
// picture measured. The meter is a pure function of the pictures and their times: the flash
// analyser reports with it and the gentle mode keeps the pictures it presents under its limits.
#pragma once

#include <cstdint>
#include <vector>

constexpr int flash_signals = 2;               // 0: relative luminance, 1: saturated red
constexpr int64_t flash_second = 1000000000;   // ns: flashes are counted in any one second
constexpr int64_t flash_together = 100000000;  // ns: changes this close are one flash's

// One pixel's state for one signal: its extremes since its last change, and that change's way.
struct flash_pixel {
    float low = 0, high = 0;
    int32_t changed_ms = -1000000;  // the last change, in ms from the meter's start
    int8_t direction = 0;           // +1 brighter, -1 darker, 0 none yet
    bool counted = false;           // the last change is a transition already
};

struct flash_meter {
    int w = 0, h = 0;
    int field_w = 0, field_h = 0, field_needed = 0;
    int remembered = 0;  // transitions kept a pixel: counts stop there
    int64_t origin = 0;  // the first picture's time
    int32_t at_ms = 0;   // the picture last measured, in ms from the first
    std::vector<flash_pixel> pixels[flash_signals], next[flash_signals];
    std::vector<int32_t> times[flash_signals];  // each pixel's last transitions, `remembered` of them, in ms
    std::vector<uint8_t> heads[flash_signals];  // where each pixel's next one goes
    std::vector<uint8_t> live[flash_signals];   // how many of them, newest back, are in the second
    std::vector<uint8_t> counts[flash_signals];  // the measured picture's transitions a pixel in its second
    std::vector<uint8_t> fresh;                  // bit s: the measured picture makes a transition of signal s
    std::vector<uint8_t> recent;                 // bit 2s + way: changed lately, brighter (0) or darker (1)
    std::vector<int32_t> sums, way_sums[2];      // summed-area tables
    bool started = false;
    int last_most[flash_signals] = {};
};

// A meter for pictures w x h (0x00RRGGBB), counting a field's share `area_share` as flashing and
// at most `remembered` transitions a pixel.
void start_flash_meter(flash_meter& meter, int w, int h, double area_share, int remembered);
// Measures `pixels` shown at `time` (ns, never earlier than the last), without keeping them.
void measure_flashes(flash_meter& meter, const uint32_t* pixels, int64_t time);
// Keeps the picture last measured.
void keep_flashes(flash_meter& meter);
// Whether a field's share of pixels made `transitions` of `signal` each in the second up to the
// picture last measured.
bool field_reaches(flash_meter& meter, int signal, int transitions);
// The most transitions of `signal` a field's share of pixels made each in that second.
int most_transitions(flash_meter& meter, int signal);

// The signals of one pixel.
float relative_luminance(uint32_t rgb);
float saturated_red(uint32_t rgb);
