// The video stream's pixel formats, from the scaled screen's 0x00RRGGBB pixels. Internal to
// the capture output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 0x00RRGGBB pixels as bytes blue, green, red, 0 (ffmpeg's bgr0) whatever the host's byte
// order: the pixels themselves on a little-endian host, else repacked into `scratch`.
const uint8_t* pack_bgr0(const uint32_t* pixels, size_t count, std::vector<uint8_t>& scratch);

// A colour 0x00RRGGBB as 0x00YYUUVV: BT.601, limited range. The scale blends each lane alike,
// so a screen scaled through such colours is the scaled screen in YUV.
uint32_t yuv_colour(uint32_t rgb);

// Rows [first, first + count) of 0x00YYUUVV pixels, w x h (both even), as planar YUV 4:2:0
// (ffmpeg's yuv420p; each chroma sample the mean of a 2x2 block), widened to whole pairs of
// rows. `yuv` holds the Y plane, then U, then V.
void split_yuv420p(const uint32_t* pixels, int w, int h, int first, int count, uint8_t* yuv);
