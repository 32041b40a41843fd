// The program's icon as the build draws it: every size a PNG of that size, the .ico holding
// those very files, and a Q that reads at the smallest sizes: a bright ring round a dark
// counter, which a reduced picture does not keep.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const int sizes[] = {16, 24, 32, 48, 64, 128, 256};

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string icon_path(int side) { return std::string(DEMO_ICON_DIR) + "/quobind-" + std::to_string(side) + ".png"; }

struct grey_icon {
    int width = 0, height = 0;
    std::vector<uint8_t> luma;
    int at(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
};

grey_icon read_icon(int side)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    grey_icon out;
    if (!png_image_begin_read_from_file(&image, icon_path(side).c_str()))
        return out;
    image.format = PNG_FORMAT_GRAY;
    out.luma.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.luma.data(), 0, nullptr))
        return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

}  // namespace

TEST(icon, every_size_is_a_png_of_its_size_and_the_ico_holds_those_files)
{
    const std::vector<uint8_t> ico = read_file(std::string(DEMO_ICON_DIR) + "/quobind.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le(ico, 2, 2), 1u) << "not an icon";
    ASSERT_EQ(le(ico, 4, 2), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const int side = sizes[i];
        SCOPED_TRACE(side);
        const grey_icon icon = read_icon(side);
        EXPECT_EQ(icon.width, side);
        EXPECT_EQ(icon.height, side);
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], side % 256) << "0 stands for 256";
        const uint32_t size = le(ico, entry + 8, 4), offset = le(ico, entry + 12, 4);
        ASSERT_LE(offset + size, ico.size());
        EXPECT_TRUE(std::vector<uint8_t>(ico.begin() + offset, ico.begin() + offset + size) == read_file(icon_path(side)))
            << "the .ico's entry is not the PNG file";
    }
}

TEST(icon, the_smallest_sizes_show_a_bright_ring_round_a_dark_counter)
{
    for (int side : {16, 24, 32}) {
        SCOPED_TRACE(side);
        const grey_icon icon = read_icon(side);
        ASSERT_EQ(icon.width, side);
        // The counter's middle, a little above the icon's centre.
        const int cx = side / 2, cy = side / 2 - 1;
        EXPECT_LT(icon.at(cx, cy), 90) << "the counter is not dark";
        // Each way from it, a bright stroke, then something darker again outside it.
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int x = cx, y = cy, phase = 0;
            for (; x >= 0 && y >= 0 && x < side && y < side && phase < 2; x += step[0], y += step[1])
                phase = phase == 0 ? icon.at(x, y) >= 140 : icon.at(x, y) < 110 ? 2 : 1;
            EXPECT_EQ(phase, 2) << "no ring across the way (" << step[0] << ", " << step[1] << ")";
        }
    }
}
