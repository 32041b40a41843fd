// The contact sheet: chosen frames in tiles of 320x240, as the window shows them.

#include "contact_sheet.h"

#include "capture_files.h"

#include "platform/picture/png_file.h"

#include <algorithm>
#include <cerrno>

// Builds one picture in memory from chosen frames and writes it as a PNG at the end of the run.
// The column count set by open_sheet gives set_sheet_frames its layout, so it has to be set first.
// set_sheet_frames then sizes the pixels that add_to_sheet draws into.
void open_sheet(contact_sheet& sheet, const std::string& path, int columns)
{
    sheet.path = path;
    sheet.columns = std::max(1, columns);
    // The sheet is written at the end: make sure now that it can be.
    FILE* file = open_capture_file(path);
    close_capture_file(file, path);
}

void set_sheet_frames(contact_sheet& sheet, const std::vector<int64_t>& frames)
{
    sheet.frames = frames;
    const int tiles = static_cast<int>(frames.size());
    sheet.width = sheet.columns * contact_sheet::tile_w;
    // Rounds up so that a partly filled last row gets its full height: 5 frames in 4 columns make
    // (5 + 3) / 4 = 2 rows, 480 pixels.
    sheet.height = (tiles + sheet.columns - 1) / sheet.columns * contact_sheet::tile_h;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0);
}

void add_to_sheet(contact_sheet& sheet, int64_t n, const vga_view& view)
{
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        if (sheet.frames[i] != n)
            continue;
        uint32_t colours[256];
        make_screen_colours(view, colours);
        const int x = static_cast<int>(i) % sheet.columns * contact_sheet::tile_w;
        const int y = static_cast<int>(i) / sheet.columns * contact_sheet::tile_h;
        uint8_t* tile = reinterpret_cast<uint8_t*>(sheet.pixels.data() + static_cast<size_t>(y) * sheet.width + x);
        // The pitch is the whole sheet's row in bytes, not the tile's, so the tile's rows land
        // under each other.
        render_screen(view, sheet.plan, colours, tile, contact_sheet::tile_w, contact_sheet::tile_h, sheet.width * 4);
    }
}

void write_sheet(const contact_sheet& sheet)
{
    if (sheet.path.empty())
        return;
    // Cleared so that a failure that sets no errno is reported as EIO, not as some earlier error.
    errno = 0;
    if (!write_rgb_png(sheet.path.c_str(), sheet.width, sheet.height, sheet.pixels.data()))
        fail_capture_file(sheet.path, errno);
}
