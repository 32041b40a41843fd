// The browser page that stands for the monitor, the keyboard and the sound card: the show
// built to WebAssembly, drawing on a canvas and playing through Web Audio. Its script
// (platform/web/page.js) draws the frames it is handed, passes keys on and holds the clock
// until the viewer's first gesture and while the tab is hidden.
#pragma once

#include <cstdint>

struct machine_output;

struct web_options {
    bool test = false;    // virtual time: a hash of every frame, the music and the log for the test
    bool hashes = false;  // real time: every frame handed to the page with its hash
};

// In real time the clock is held, the show waiting at its first frame, until the page starts it.
const machine_output* web_output(const web_options& options);

// 0x00RRGGBB as the canvas takes a pixel: the bytes R, G, B, A (WebAssembly is little-endian).
inline uint32_t canvas_colour(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }
