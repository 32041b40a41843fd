// The project's own PNG files beyond the capture tool's frames: truecolour pictures (the
// screenshots as seen, the contact sheet) decode to their pixels with every filter the rows
// take, and a file that cannot be written says why, as the screenshot's message and the
// capture tool's error need.
#include "platform/picture/png_file.h"
#include "platform/picture/rgb_png.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

struct rgb_picture {
    const char* name;
    int width, height;
    uint32_t (*pixel)(int x, int y);
};

uint32_t grey(int value)
{
    const uint32_t v = static_cast<uint8_t>(value);
    return v << 16 | v << 8 | v;
}

uint32_t noise(int x, int y)
{
    uint64_t z = static_cast<uint64_t>(y) << 32 | static_cast<uint32_t>(x);  // splitmix64's mix
    z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9u;
    z = (z ^ z >> 27) * 0x94d049bb133111ebu;
    return static_cast<uint32_t>(z ^ z >> 31);
}

uint32_t u32(const uint8_t* at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// The filter type of every row, read back from the zlib stream of the image data.
std::vector<int> row_filters(const std::vector<uint8_t>& file, int width, int height)
{
    std::vector<uint8_t> data;
    for (size_t at = 8; at + 12 <= file.size(); at += 12 + u32(&file[at]))
        if (std::string(reinterpret_cast<const char*>(&file[at + 4]), 4) == "IDAT")
            data.insert(data.end(), &file[at + 8], &file[at + 8] + u32(&file[at]));
    const size_t stride = static_cast<size_t>(width) * 3 + 1;
    std::vector<uint8_t> rows(stride * height);
    uLongf size = rows.size();
    if (uncompress(rows.data(), &size, data.data(), data.size()) != Z_OK || size != rows.size())
        return {};
    std::vector<int> filters;
    for (int y = 0; y < height; ++y)
        filters.push_back(rows[y * stride]);
    return filters;
}

}  // namespace

TEST(rgb_png, every_row_filter_decodes_to_the_pixels)
{
    const rgb_picture pictures[] = {
        {"one pixel", 1, 1, [](int, int) { return 0x123456u; }},
        {"one column of noise", 1, 9, noise},
        {"noise, odd sizes", 7, 5, noise},
        // Every other pixel 0 or 2: the bytes themselves are the smallest (no filter).
        {"stripes", 33, 4, [](int x, int) { return grey(x % 2 * 2); }},
        // A ramp along each row from a level of its own: differences from the left (sub).
        {"ramps", 40, 12, [](int x, int y) { return grey(3 * x + static_cast<int>(noise(0, y) % 200)); }},
        // Each row the one above (up).
        {"repeated rows", 40, 12, [](int x, int) { return noise(x, 0); }},
        // A slope across and down, with a little noise: Paeth's predictor, its ties between
        // up and up-left included (which go to up).
        {"slope", 40, 12, [](int x, int y) { return grey(7 * x - 4 * y + static_cast<int>(noise(x, y) % 3)); }},
        // The mean of left and up, from noisy edges (average).
        {"means", 24, 24,
         [](int x, int y) {
             static std::vector<uint32_t> v;
             if (v.empty()) {
                 v.resize(24 * 24);
                 for (int j = 0; j < 24; ++j)
                     for (int i = 0; i < 24; ++i) {
                         uint32_t p = 0;
                         for (int c = 0; c < 24; c += 8) {
                             const int left = i ? (v[j * 24 + i - 1] >> c & 0xFF) : 0;
                             const int up = j ? (v[(j - 1) * 24 + i] >> c & 0xFF) : 0;
                             const int value = i && j ? (left + up) / 2 : static_cast<int>(noise(i, j) >> c & 0xFF);
                             p |= static_cast<uint32_t>(value) << c;
                         }
                         v[j * 24 + i] = p;
                     }
             }
             return v[y * 24 + x];
         }},
    };
    std::set<int> used;
    for (const rgb_picture& p : pictures) {
        SCOPED_TRACE(p.name);
        std::vector<uint32_t> pixels(static_cast<size_t>(p.width) * p.height);
        std::vector<uint8_t> expected;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const uint32_t c = p.pixel(x, y) & 0xFFFFFF;
                pixels[static_cast<size_t>(y) * p.width + x] = c;
                expected.insert(expected.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            }
        std::vector<uint8_t> file;
        ASSERT_TRUE(encode_rgb_png(p.width, p.height, pixels.data(), &file));
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
        EXPECT_EQ(image.format, PNG_FORMAT_RGB) << "truecolour, no alpha";
        EXPECT_EQ(int(image.width), p.width);
        EXPECT_EQ(int(image.height), p.height);
        std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
        EXPECT_EQ(decoded, expected);
        const std::vector<int> filters = row_filters(file, p.width, p.height);
        ASSERT_EQ(filters.size(), size_t(p.height));
        used.insert(filters.begin(), filters.end());
    }
    EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4})) << "a filter no picture took is not tested";
}

TEST(png_file, a_file_that_cannot_be_written_gives_the_system_s_reason)
{
    const uint8_t dac[768] = {};
    const std::vector<uint8_t> indexes(320 * 200, 7);
    const vga_view view{vga_mode::mode_320x200, 320, 200, indexes.data(), dac, 0xFF, 0};
    const std::vector<uint32_t> pixels(64 * 48, 0x808080);
    struct write_case {
        const char* path;
        int error;
    };
    for (const write_case& c : {write_case{"no-such-folder/x.png", ENOENT}, write_case{"/dev/full", ENOSPC}}) {
        SCOPED_TRACE(c.path);
        int failure = 0;
        errno = 0;
        EXPECT_FALSE(write_screen_png(c.path, view, &failure));
        EXPECT_EQ(failure, c.error);
        errno = 0;
        EXPECT_FALSE(write_rgb_png(c.path, 64, 48, pixels.data()));
        EXPECT_EQ(errno, c.error) << "the contact sheet's error comes from errno";
    }
    int failure = -1;
    ASSERT_TRUE(write_rgb_png("written.png", 64, 48, pixels.data(), &failure));
    EXPECT_EQ(failure, -1) << "untouched when written";
}
