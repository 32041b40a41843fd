// The contact sheet: chosen frames in tiles of 320x240, each as the window shows it, in rows
// of `columns`, written as a PNG at the end. Internal to the capture output.
#pragma once

#include "platform/machine/vga_view.h"
#include "platform/picture/scale.h"

#include <cstdint>
#include <string>
#include <vector>

struct contact_sheet {
    static constexpr int tile_w = 320, tile_h = 240;
    std::string path;                 // empty: no sheet
    int columns = 4;
    std::vector<int64_t> frames;      // the frames of the sheet, in its order
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    scale_plan plan;
};

// Makes sure that the sheet at `path` can be written, before anything runs.
void open_sheet(contact_sheet& sheet, const std::string& path, int columns);
// The frames of the sheet, in its order: the sheet starts black.
void set_sheet_frames(contact_sheet& sheet, const std::vector<int64_t>& frames);
// Frame n: drawn into every tile that shows it.
void add_to_sheet(contact_sheet& sheet, int64_t n, const vga_view& view);
// Writes the sheet, if there is one.
void write_sheet(const contact_sheet& sheet);
