// The capture tool's frame files, written on worker threads: each file holds its own screen,
// runs of identical screens included, and a file that cannot be written is reported.
#include "platform/machine/vga.h"
#include "platform/outputs/capture/frame_files.h"
#include "platform/picture/png_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct screen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);
    uint8_t dac[768] = {};
    explicit screen(int seed)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i + seed) * 2654435761u >> 24);
        for (int i = 0; i < 768; ++i)
            dac[i] = static_cast<uint8_t>((i + seed) % 64);
    }
    vga_view view() const { return vga_view{vga_mode::mode_320x200, 320, 200, pixels.data(), dac, 0xFF, 0}; }
};

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(frame_files, every_file_holds_its_own_screen_whatever_runs_of_identical_screens_there_are)
{
    const screen a(1), b(2), c(3);
    screen a_changed(1);
    a_changed.dac[700] ^= 1;  // the same pixels in other colours
    const screen* order[] = {&a, &a, &a, &b, &a, &a_changed, &c, &c};
    for (int i = 0; i < 8; ++i)
        frame_files_add(order[i]->view(), "frame-" + std::to_string(i) + ".png");
    std::string failed;
    int error = 0;
    ASSERT_TRUE(frame_files_finish(&failed, &error)) << failed;
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> expected;
        ASSERT_TRUE(encode_screen_png(order[i]->view(), &expected));
        EXPECT_EQ(read_file("frame-" + std::to_string(i) + ".png"), expected) << "frame " << i;
    }
}

TEST(frame_files, a_file_that_cannot_be_written_is_named_with_its_error)
{
    std::ofstream("not-a-folder") << "a file";
    const screen a(1), b(2);
    frame_files_add(a.view(), "frame-ok.png");
    frame_files_add(b.view(), "not-a-folder/frame-1.png");
    std::string failed;
    int error = 0;
    EXPECT_FALSE(frame_files_finish(&failed, &error));
    EXPECT_EQ(failed, "not-a-folder/frame-1.png");
    EXPECT_EQ(error, ENOTDIR);
    EXPECT_FALSE(read_file("frame-ok.png").empty());
}
