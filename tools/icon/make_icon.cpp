// make-icon: the program's icon, made from the title picture: the chrome Q of the group's
// name over its sky, as square PNG files of the usual sizes, a Windows .ico that holds them as
// PNG entries, and the 64x64 one's pixels for the window.
//     make-icon TITLE.pcx OUT_DIR    writes OUT_DIR/quobind-N.png for each size, OUT_DIR/quobind.ico
//                                    and OUT_DIR/quobind-window.rgb (three bytes a pixel)
#include "core/pcx.h"
#include "core/types.h"
#include "platform/picture/rgb_png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int window_side = 64;
// The square of the title picture the icon shows: the Q with some sky around it.
constexpr int crop_x = 0, crop_y = 110, crop_side = 168;

struct rgb_picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "make-icon: %s\n", message.c_str());
    std::exit(1);
}

// The 640x480 picture in its own 8-bit colours (the palette is the last 768 bytes).
rgb_picture read_title(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        fail(std::string("cannot read ") + path);
    picture pic{};
    std::vector<uint8_t> pixels(hires_allocation);
    pic.pixels = pixels.data();
    decode_pcx(file, pic, hires_pixels);
    uint8_t palette[768];
    if (std::fseek(file, -768, SEEK_END) != 0 || std::fread(palette, 1, 768, file) != 768)
        fail(std::string("no palette in ") + path);
    std::fclose(file);
    rgb_picture out{640, 480, std::vector<uint8_t>(hires_pixels * 3)};
    for (int i = 0; i < hires_pixels; ++i)
        for (int c = 0; c < 3; ++c)
            out.rgb[static_cast<size_t>(i) * 3 + c] = palette[pixels[i] * 3 + c];
    return out;
}

// The crop scaled to side x side by area averaging: each output pixel is the mean of the
// source area it covers, in fixed point, so every build makes the same bytes.
rgb_picture scale_crop(const rgb_picture& title, int side)
{
    rgb_picture out{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Source span [x0, x1) in units of 1/side of a source pixel.
            const int x0 = x * crop_side, x1 = (x + 1) * crop_side;
            const int y0 = y * crop_side, y1 = (y + 1) * crop_side;
            uint64_t sum[3] = {}, weight = 0;
            for (int sy = y0 / side; sy * side < y1; ++sy)
                for (int sx = x0 / side; sx * side < x1; ++sx) {
                    const int wx = std::min(x1, (sx + 1) * side) - std::max(x0, sx * side);
                    const int wy = std::min(y1, (sy + 1) * side) - std::max(y0, sy * side);
                    const uint64_t w = static_cast<uint64_t>(wx) * wy;
                    const uint8_t* p = &title.rgb[(static_cast<size_t>(crop_y + sy) * title.width + crop_x + sx) * 3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * w;
                    weight += w;
                }
            for (int c = 0; c < 3; ++c)
                out.rgb[(static_cast<size_t>(y) * side + x) * 3 + c] =
                    static_cast<uint8_t>((sum[c] + weight / 2) / weight);
        }
    return out;
}

std::vector<uint8_t> encode_png(const rgb_picture& image)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(image.rgb[i * 3]) << 16 | image.rgb[i * 3 + 1] << 8 | image.rgb[i * 3 + 2];
    std::vector<uint8_t> bytes;
    if (!encode_rgb_png(image.width, image.height, pixels.data(), &bytes))
        fail("cannot encode a PNG");
    return bytes;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        fail("cannot write " + path);
}

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An .ico: its directory, then each image as a whole PNG file (Windows Vista and later).
std::vector<uint8_t> make_ico(const std::vector<std::vector<uint8_t>>& pngs, const std::vector<int>& sides)
{
    std::vector<uint8_t> ico;
    put_le(ico, 0, 2);  // reserved
    put_le(ico, 1, 2);  // an icon
    put_le(ico, static_cast<uint32_t>(pngs.size()), 2);
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        ico.push_back(static_cast<uint8_t>(sides[i] >= 256 ? 0 : sides[i]));  // 0 stands for 256
        ico.push_back(static_cast<uint8_t>(sides[i] >= 256 ? 0 : sides[i]));
        ico.push_back(0);    // no palette
        ico.push_back(0);    // reserved
        put_le(ico, 1, 2);   // colour planes
        put_le(ico, 24, 2);  // bits a pixel
        put_le(ico, static_cast<uint32_t>(pngs[i].size()), 4);
        put_le(ico, offset, 4);
        offset += static_cast<uint32_t>(pngs[i].size());
    }
    for (const std::vector<uint8_t>& png : pngs)
        ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        fail("usage: make-icon TITLE.pcx OUT_DIR");
    const rgb_picture title = read_title(argv[1]);
    const std::string dir = argv[2];
    std::vector<std::vector<uint8_t>> pngs;
    std::vector<int> sides;
    for (const int side : sizes) {
        const rgb_picture icon = scale_crop(title, side);
        pngs.push_back(encode_png(icon));
        sides.push_back(side);
        write_file(dir + "/quobind-" + std::to_string(side) + ".png", pngs.back());
        if (side == window_side)
            write_file(dir + "/quobind-window.rgb", icon.rgb);
    }
    write_file(dir + "/quobind.ico", make_ico(pngs, sides));
    return 0;
}
