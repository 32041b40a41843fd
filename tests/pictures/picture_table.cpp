// The show's sixteen picture files and what each using part requires of them.

#include "picture_table.h"

#include "core/pcx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// The property checks, one a picture (picture_properties.cpp).
void check_title(const decoded_picture&);
void check_logo(const decoded_picture&);
void check_caption(const decoded_picture&);
void check_smear_caption(const decoded_picture&);
void check_dissolve(const decoded_picture&);
void check_flash_poster(const decoded_picture&);
void check_portrait(const decoded_picture&);
void check_font_sheet(const decoded_picture&);
void check_red_ball(const decoded_picture&);
void check_orange_ball(const decoded_picture&);
void check_wipe(const decoded_picture&);
void check_reveal(const decoded_picture&);
void check_end_caption(const decoded_picture&);

// The width and height of a row are taken on trust: their product is the pixel count passed to the
// decoder, 307200 for the title and 64000 for the others.
const std::vector<picture_row> picture_rows = {
    {"data/title.pcx", 640, 480, false, check_title},
    {"data/caption.pcx", 320, 200, false, check_caption},
    {"data/smear_caption.pcx", 320, 200, true, check_smear_caption},
    {"data/dissolve.pcx", 320, 200, false, check_dissolve},
    {"data/flash_poster.pcx", 320, 200, false, check_flash_poster},
    {"data/portrait1.pcx", 320, 200, false, check_portrait},
    {"data/portrait2.pcx", 320, 200, true, check_portrait},
    {"data/portrait3.pcx", 320, 200, true, check_portrait},
    {"data/portrait4.pcx", 320, 200, false, check_portrait},
    {"data/font.pcx", 320, 200, false, check_font_sheet},
    {"parts/logo.pcx", 320, 200, true, check_logo},
    {"parts/red_ball.pcx", 320, 200, false, check_red_ball},
    {"parts/orange_ball.pcx", 320, 200, false, check_orange_ball},
    {"parts/wipe.pcx", 320, 200, true, check_wipe},
    {"parts/reveal.pcx", 320, 200, true, check_reveal},
    {"parts/end_caption.pcx", 320, 200, true, check_end_caption},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// picture_row, the global one.
void PrintTo(const picture_row& row, std::ostream* out) { *out << row.path; }

// A file that cannot be opened gives an empty vector, just as an empty file does, so callers check
// the size before indexing.
std::vector<uint8_t> read_file(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

// Pixels and DAC units come out of the show's decoder, while palette8 is read straight from the
// file, so the checks can compare against both.
decoded_picture decode_with_show_loader(const picture_row& row)
{
    decoded_picture out;
    out.width = row.width;
    out.height = row.height;
    const int count = row.width * row.height;
    // The 0xAA fill makes a pixel the decoder leaves unwritten read as 170 instead of passing for
    // background 0.
    std::vector<uint8_t> buffer(static_cast<size_t>(count) + 16, 0xAA);
    picture pic{};
    pic.pixels = buffer.data();
    const std::string path = std::string(SOURCE_DIR) + "/" + row.path;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // ASSERT macros need a void function, hence the recorded failure and early return; pixels
        // is then empty and at() must not be called.
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    decode_pcx(file, pic, count);
    std::fclose(file);
    out.pixels.assign(buffer.begin(), buffer.begin() + count);
    std::memcpy(out.dac, pic.palette, 768);
    const std::vector<uint8_t> bytes = read_file(path);
    // The palette is the last 768 bytes, 256 entries of three; a shorter file leaves palette8 all
    // zero.
    if (bytes.size() >= 768)
        std::memcpy(out.palette8, bytes.data() + bytes.size() - 768, 768);
    return out;
}
