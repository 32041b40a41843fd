// The capture tool's frame files, written on worker threads: each file holds its own screen,
// runs of identical screens and fades included, and a file that cannot be written is
// reported. Their PNGs decode to the screen's pixels and palette with either filter.
#include "platform/machine/vga.h"
#include "platform/outputs/capture/frame_files.h"
#include "platform/picture/screen_png.h"
#include "support/capture_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A made-up screen fixed wholly by its seed, so a test can rebuild the expected picture without a
// stored file. The vector's size must stay 320 * 200 to match what view() reports.
struct screen {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);
    uint8_t dac[768] = {};
    explicit screen(int seed)
    {
        // Keeps bits 24 to 31 of the product, which look random from pixel to pixel: with seed 1,
        // pixel 0 is 0x9E3779B1 >> 24 = 158, and with seed 2 it is 60.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i + seed) * 2654435761u >> 24);
        // The remainder keeps each component in the DAC's 0 to 63.
        for (int i = 0; i < 768; ++i)
            dac[i] = static_cast<uint8_t>((i + seed) % 64);
    }
    // The view points into this object, so the screen has to outlive it; the tests declare their
    // screens before the first add and keep them past the finish.
    vga_view view() const { return vga_view{vga_mode::mode_320x200, 320, 200, pixels.data(), dac, 0xFF, 0}; }
};

std::vector<uint8_t> expanded_palette(const uint8_t* dac)
{
    std::vector<uint8_t> palette(768);
    for (int c = 0; c < 768; ++c)
        palette[c] = dac_to_8bit(dac[c]);
    return palette;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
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
    // Entry 233's green goes from 701 % 64 = 61 to 60, still a valid DAC level.
    a_changed.dac[700] ^= 1;  // the same pixels in other colours
    // A run at the start, a return to a after b, a change of palette alone and a run at the end.
    // Matching frame 5 to frame 4 by pixels only would give it the wrong colours.
    const screen* order[] = {&a, &a, &a, &b, &a, &a_changed, &c, &c};
    for (int i = 0; i < 8; ++i)
        frame_files_add(order[i]->view(), "frame-" + std::to_string(i) + ".png");
    std::string failed;
    int error = 0;
    // The files are complete only once this returns, so nothing is read back before it.
    ASSERT_TRUE(frame_files_finish(&failed, &error)) << failed;
    for (int i = 0; i < 8; ++i) {
        const frame_image image = read_png_image("frame-" + std::to_string(i) + ".png");
        EXPECT_EQ(image.pixels, order[i]->pixels) << "frame " << i;
        EXPECT_EQ(image.palette, expanded_palette(order[i]->dac)) << "frame " << i;
    }
}

TEST(frame_files, a_file_that_cannot_be_written_is_named_with_its_error)
{
    // The temporary stream closes at the end of the statement, leaving a plain file where the
    // second path needs a directory.
    std::ofstream("not-a-folder") << "a file";
    const screen a(1), b(2);
    frame_files_add(a.view(), "frame-ok.png");
    frame_files_add(b.view(), "not-a-folder/frame-1.png");
    std::string failed;
    int error = 0;
    EXPECT_FALSE(frame_files_finish(&failed, &error));
    EXPECT_EQ(failed, "not-a-folder/frame-1.png");
    EXPECT_EQ(error, ENOTDIR);
    // One file's failure must not cost the other its contents.
    EXPECT_FALSE(read_file("frame-ok.png").empty());
}

TEST(screen_png, either_filter_decodes_to_the_screen_and_each_screen_gets_the_one_that_suits_it)
{
    struct picture {
        const char* name;
        int width, height;
        // A plain function pointer, so the lambdas stored here can't capture anything.
        uint8_t (*pixel)(int x, int y);
        uint8_t filter;  // the one that deflates it the smaller
    };
    // A plasma's ramps of indexes, and a dither of three colours far apart in the palette,
    // whose differences take more values than the colours.
    auto ramp = [](int x, int y) { return static_cast<uint8_t>(x + y / 3); };
    auto dither = [](int x, int y) {
        // Differences between neighbours, modulo 256, can be 0, 37, 56, 93, 163, 200 or 219: seven
        // values against three colours. Along a ramp's row the difference is always 1.
        static const uint8_t colours[] = {0, 200, 37};
        // With y above x in the 64 bits, each pixel mixes a different number, and the same one on
        // every run.
        uint64_t z = static_cast<uint64_t>(y) << 32 | static_cast<uint32_t>(x);  // splitmix64's mix
        z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9u;
        z = (z ^ z >> 27) * 0x94d049bb133111ebu;
        return colours[(z ^ z >> 31) % 3];
    };
    const picture pictures[] = {{"ramp 320x200", 320, 200, ramp, 1}, {"ramp 640x480", 640, 480, ramp, 1},
                                {"dither 320x200", 320, 200, dither, 0}, {"dither 640x480", 640, 480, dither, 0}};
    const screen colours(5);
    for (const picture& p : pictures) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> pixels(static_cast<size_t>(p.width) * p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                pixels[static_cast<size_t>(y) * p.width + x] = p.pixel(x, y);
        const vga_view view{vga_mode::mode_320x200, p.width, p.height, pixels.data(), colours.dac, 0xFF, 0};
        EXPECT_EQ(choose_screen_filter(view), p.filter);
        // Both filters are decoded, including the one the chooser passed over.
        for (uint8_t filter = 0; filter < 2; ++filter) {
            std::vector<uint8_t> chunk, bytes;
            ASSERT_TRUE(make_screen_image_chunk(view, filter, &chunk));
            append_screen_png(view, chunk, &bytes);
            // The temporary stream is flushed and closed here, before the reader opens the file;
            // each pass overwrites the last one's.
            std::ofstream("screen.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
            const frame_image image = read_png_image("screen.png");
            EXPECT_EQ(image.width, p.width);
            EXPECT_EQ(image.pixels, pixels) << "filter " << int(filter);
            EXPECT_EQ(image.palette, expanded_palette(colours.dac)) << "filter " << int(filter);
        }
    }
}
