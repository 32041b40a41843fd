// The PCX loader on hand-made files.
#include "core/pcx.h"
#include "platform/machine/machine.h"
#include "platform/machine/vga.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

constexpr uint8_t sentinel = 0xA5;

struct decoded {
    picture pic{};
    std::vector<uint8_t> pixels = std::vector<uint8_t>(frame_allocation, sentinel);
};

// A file: 128 header bytes of 0x11, then the given data, then the given tail.
std::vector<uint8_t> file_with(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes(128, 0x11);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The run-length data for a whole image of one value, as 64000 / 50 runs of 50.
std::vector<uint8_t> whole_image(uint8_t value)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < frame_pixels / 50; ++i) {
        data.push_back(0xC0 | 50);
        data.push_back(value);
    }
    return data;
}

void append_palette(std::vector<uint8_t>& bytes, uint8_t first, uint8_t rest)
{
    bytes.push_back(0x0C);
    bytes.push_back(first);
    bytes.insert(bytes.end(), 767, rest);
}

decoded decode(std::vector<uint8_t> bytes)
{
    decoded d;
    d.pic.pixels = d.pixels.data();
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (bytes.empty())
        file = std::tmpfile();
    decode_pcx(file, d.pic, frame_pixels);
    std::fclose(file);
    return d;
}

void expect_spare_bytes_untouched(const decoded& d)
{
    for (int i = frame_pixels; i < frame_allocation; ++i)
        ASSERT_EQ(d.pixels[i], sentinel);
}

}  // namespace

TEST(pcx, codes_below_c0_are_pixels_and_the_rest_are_runs)
{
    // 5, a run of 0 (eats its value byte), a run of one 200, a run of three 7, then the rest.
    std::vector<uint8_t> data = {5, 0xC0, 99, 0xC1, 200, 0xC3, 7};
    const std::vector<uint8_t> rest = whole_image(9);
    data.insert(data.end(), rest.begin(), rest.end());
    std::vector<uint8_t> bytes = file_with(data);
    append_palette(bytes, 255, 3);
    const decoded d = decode(bytes);
    EXPECT_EQ(d.pic.header[0], 0x11);
    EXPECT_EQ(d.pixels[0], 5);
    EXPECT_EQ(d.pixels[1], 200);
    EXPECT_EQ(d.pixels[2], 7);
    EXPECT_EQ(d.pixels[4], 7);
    EXPECT_EQ(d.pixels[5], 9);
    EXPECT_EQ(d.pixels[frame_pixels - 1], 9);
    EXPECT_EQ(d.pic.palette[0], 63);
    EXPECT_EQ(d.pic.palette[1], 0);
    expect_spare_bytes_untouched(d);
}

TEST(pcx, a_run_over_the_last_pixel_is_cut_and_what_follows_is_skipped)
{
    // The image as runs that end 10 pixels early, then a run of 63 across the end, then the
    // extra C5h 00h run some files carry, then the palette.
    std::vector<uint8_t> data = whole_image(4);
    data.resize(data.size() - 2);
    data.push_back(0xC0 | 40);
    data.push_back(4);
    data.push_back(0xC0 | 63);
    data.push_back(6);
    data.push_back(0xC5);
    data.push_back(0x00);
    std::vector<uint8_t> bytes = file_with(data);
    append_palette(bytes, 128, 64);
    const decoded d = decode(bytes);
    EXPECT_EQ(d.pixels[frame_pixels - 11], 4);
    EXPECT_EQ(d.pixels[frame_pixels - 10], 6);
    EXPECT_EQ(d.pixels[frame_pixels - 1], 6);
    expect_spare_bytes_untouched(d);
    EXPECT_EQ(d.pic.palette[0], 32);
    EXPECT_EQ(d.pic.palette[767], 16);
}

TEST(pcx, a_file_that_ends_early_fills_with_255)
{
    struct short_file {
        const char* what;
        size_t length;
        uint8_t last_palette_byte;  // in DAC units
    };
    // Within the pixels, within the header, and empty: nothing outside the file is read.
    for (const short_file& f : {short_file{"pixels", 128 + 1000, 2 >> 2}, short_file{"header", 60, 0x11 >> 2},
                              short_file{"empty", 0, 63}}) {
        SCOPED_TRACE(f.what);
        std::vector<uint8_t> bytes = file_with(whole_image(2));
        bytes.resize(f.length);
        const decoded d = decode(bytes);
        EXPECT_EQ(d.pixels[frame_pixels - 1], 255);
        expect_spare_bytes_untouched(d);
        // Palette bytes the file does not have read as 255, shown as 63.
        if (f.length < 768) {
            EXPECT_EQ(d.pic.palette[0], 63);
        }
        EXPECT_EQ(d.pic.palette[767], f.last_palette_byte);
    }
}

TEST(pcx, load_pcx_programs_the_palette_only_when_asked)
{
    machine_start_virtual(nullptr);
    std::vector<uint8_t> bytes = file_with(whole_image(1));
    append_palette(bytes, 200, 100);
    const char* name = "pcx_test_file.pcx";
    FILE* out = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::vector<uint8_t> pixels(frame_allocation);
    picture pic{};
    pic.pixels = pixels.data();
    const uint8_t before = vga_current_view().dac[0];
    load_pcx(name, pic, 0);
    EXPECT_EQ(vga_current_view().dac[0], before);
    load_pcx(name, pic, 1);
    EXPECT_EQ(vga_current_view().dac[0], 50);
    EXPECT_EQ(vga_current_view().dac[3], 25);
    std::remove(name);
}
