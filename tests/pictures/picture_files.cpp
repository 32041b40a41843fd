// Every picture file: the layout the show's files have, the same pixels and palette from
// Pillow as from the show's loader, and the properties its part needs.
#include "picture_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class picture_file : public testing::TestWithParam<picture_row> {};

// The low byte comes first: 3Fh 01h reads as 319, the last column of a picture 320 wide. Both
// bytes are indexed unchecked, so a caller makes sure beforehand that `at + 1` lies inside the
// vector.
int read16(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

TEST_P(picture_file, has_the_layout_of_the_shows_files)
{
    const picture_row& row = GetParam();
    const std::vector<uint8_t> bytes = read_file(std::string(SOURCE_DIR) + "/" + row.path);
    // 128 header bytes, the marker and 768 palette bytes, with at least one byte of pixel data
    // between them. The assertion ends the test on a missing or short file, before the fixed
    // offsets below are indexed.
    ASSERT_GT(bytes.size(), 128u + 769u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 8);
    EXPECT_EQ(read16(bytes, 4), 0);
    EXPECT_EQ(read16(bytes, 6), 0);
    EXPECT_EQ(read16(bytes, 8), row.width - 1);
    EXPECT_EQ(read16(bytes, 10), row.height - 1);
    EXPECT_EQ(bytes[65], 1);
    EXPECT_EQ(read16(bytes, 66), row.width);
    EXPECT_EQ(read16(bytes, 68), 1);

    // The run-length data ends exactly on the last pixel; then the optional run C5h 00h, the
    // marker and the palette.
    const long count = static_cast<long>(row.width) * row.height;
    long pixels = 0;
    size_t at = 128;
    // Only lengths are added up here; the values are compared in the Pillow test. A code from C0h
    // up holds its run length in the low six bits and is followed by the value, which is skipped.
    // The loop stops as soon as the count is reached, so a closing C5h 00h stays unread for the
    // check below, where counting it would have added 5 pixels.
    while (pixels < count && at < bytes.size()) {
        const uint8_t code = bytes[at++];
        if (code < 0xC0) {
            ++pixels;
            continue;
        }
        pixels += code - 0xC0;
        ++at;
    }
    ASSERT_EQ(pixels, count) << "a run passes the last pixel";
    if (row.trailing_run) {
        ASSERT_LT(at + 1, bytes.size());
        EXPECT_EQ(bytes[at], 0xC5);
        EXPECT_EQ(bytes[at + 1], 0x00);
        at += 2;
    }
    EXPECT_EQ(at + 769, bytes.size()) << "something other than the marker and palette follows the pixels";
    EXPECT_EQ(bytes[bytes.size() - 769], 0x0C);
}

TEST_P(picture_file, decodes_alike_with_pillow)
{
    const picture_row& row = GetParam();
    const decoded_picture show = decode_with_show_loader(row);
    const std::string name = std::string(row.path).substr(std::string(row.path).find('/') + 1);
    // The name after the slash keeps the files of different pictures apart: data/title.pcx gives
    // pillow_title.pcx.raw in the working directory.
    const std::string out = "pillow_" + name + ".raw";
    const std::string command = std::string(PYTHON_WITH_PIL) + " " + PILLOW_DECODE + " " + SOURCE_DIR + "/" +
                                row.path + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> pillow = read_file(out);
    std::remove(out.c_str());
    const size_t count = static_cast<size_t>(row.width) * row.height;
    // Width and height take two bytes each, then come one byte a pixel and the palette: 64772
    // bytes for 320x200. The exact size keeps the indexing below in range.
    ASSERT_EQ(pillow.size(), 4 + count + 768);
    EXPECT_EQ(read16(pillow, 0), row.width);
    EXPECT_EQ(read16(pillow, 2), row.height);
    // `count` stands for no difference, as no pixel has that index. The search stops at the first
    // mismatch, so a wrong picture gives one message instead of thousands.
    size_t first_difference = count;
    for (size_t i = 0; i < count && first_difference == count; ++i)
        if (pillow[4 + i] != show.pixels[i])
            first_difference = i;
    EXPECT_EQ(first_difference, count) << "pixels differ first at column " << first_difference % row.width
                                       << ", row " << first_difference / row.width;
    for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(pillow[4 + count + i], show.palette8[i]) << "palette byte " << i;
        // The loader's palette has 6-bit components, so the two low bits are dropped before
        // comparing: 255 becomes 63.
        EXPECT_EQ(pillow[4 + count + i] >> 2, show.dac[i]) << "palette byte " << i;
    }
}

TEST_P(picture_file, holds_what_its_part_needs)
{
    const picture_row& row = GetParam();
    row.check(decode_with_show_loader(row));
}

// googletest accepts only letters, digits and underscores in these names, and they must be unique:
// data/title.pcx becomes data_title_pcx.
std::string row_name(const testing::TestParamInfo<picture_row>& info)
{
    std::string name = info.param.path;
    for (char& c : name)
        if (c == '/' || c == '.')
            c = '_';
    return name;
}

// googletest evaluates the generator while it initialises, after the static objects are built, so
// the table from the other source file is already filled.
INSTANTIATE_TEST_SUITE_P(all, picture_file, testing::ValuesIn(picture_rows), row_name);

}  // namespace
