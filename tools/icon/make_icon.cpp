// make-icon: the program's icon, drawn: the group's initial, a chrome Q with a dark rim, on a
// dusk sky that goes from night blue to the warm red of the show's sunsets. Each size is
// drawn for itself, its strokes on whole pixels, so that the Q still reads at 16x16. Square
// PNG files of the usual sizes, a Windows .ico that holds them as PNG entries, and the 64x64
// one's pixels for the window.
//     make-icon OUT_DIR    writes OUT_DIR/quobind-N.png for each size, OUT_DIR/quobind.ico
//                          and OUT_DIR/quobind-window.rgb (three bytes a pixel)
#include "platform/picture/rgb_png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int sizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int window_side = 64;

struct rgb_picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "make-icon: %s\n", message.c_str());
    std::exit(1);
}

struct rgb {
    float r, g, b;
};

rgb mix(rgb a, rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A colour along a ramp of stops at positions 0..1.
rgb ramp(const float* at, const rgb* colours, int count, float t)
{
    if (t <= at[0])
        return colours[0];
    for (int i = 1; i < count; ++i)
        if (t <= at[i])
            return mix(colours[i - 1], colours[i], (t - at[i - 1]) / (at[i] - at[i - 1]));
    return colours[count - 1];
}

// The sky behind the letter, down the icon.
rgb sky(float t)
{
    static const float at[] = {0, 0.5f, 0.8f, 1};
    static const rgb colours[] = {{18, 22, 70}, {70, 42, 110}, {190, 80, 60}, {240, 150, 60}};
    return ramp(at, colours, 4, t);
}

// Polished metal down the letter: bright sky above, a horizon band, warm light below. The
// band is dark at large sizes; at small ones, where it covers a whole row of the letter's
// sides, it stays light enough for them to stand out from the sky.
rgb chrome(float t, int side)
{
    static const float at[] = {0, 0.4f, 0.5f, 0.58f, 1};
    const rgb band = side <= 32 ? rgb{130, 140, 210} : rgb{40, 40, 100};
    const rgb colours[] = {{255, 255, 255}, {150, 185, 240}, band, {230, 140, 70}, {255, 240, 190}};
    return ramp(at, colours, 5, t);
}

// The Q's shape in pixels of one size: a ring and a tail across its lower right.
struct q_shape {
    float cx, cy, outer, inner;      // the ring
    float x0, y0, x1, y1, half;      // the tail, a bar of half-width `half`
    float rim;                       // the dark rim around both
};

// At 16 and 24 pixels the strokes are set on whole pixels by hand; larger sizes scale one
// drawing, their rim a little thinner in proportion.
q_shape shape_for(int side)
{
    if (side == 16)
        return {8, 7.5f, 6.5f, 3.5f, 9.5f, 10, 14.5f, 15, 1.2f, 1};
    if (side == 24)
        return {12, 11.5f, 10, 5.5f, 14, 15, 21.5f, 22.5f, 1.8f, 1};
    const float s = side / 256.0f;
    return {128 * s, 120 * s, 106 * s, 58 * s, 150 * s, 160 * s, 236 * s, 244 * s, 20 * s, std::max(1.0f, 7 * s)};
}

float segment_distance(const q_shape& q, float x, float y)
{
    const float dx = q.x1 - q.x0, dy = q.y1 - q.y0;
    const float t = std::clamp(((x - q.x0) * dx + (y - q.y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (q.x0 + t * dx), y - (q.y0 + t * dy));
}

// Whether a point lies on the Q grown by `grow` pixels on every side.
bool on_q(const q_shape& q, float x, float y, float grow)
{
    const float r = std::hypot(x - q.cx, y - q.cy);
    return (r <= q.outer + grow && r >= q.inner - grow) || segment_distance(q, x, y) <= q.half + grow;
}

// The icon at one size, each pixel the mean of 8x8 samples.
rgb_picture draw_icon(int side)
{
    constexpr int samples = 8;
    const q_shape q = shape_for(side);
    const float top = q.cy - q.outer, bottom = q.y1 + q.half;
    rgb_picture out{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 3)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            rgb sum = {0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float px = x + (sx + 0.5f) / samples, py = y + (sy + 0.5f) / samples;
                    rgb c = sky(py / side);
                    if (on_q(q, px, py, 0))
                        c = chrome(std::clamp((py - top) / (bottom - top), 0.0f, 1.0f), side);
                    else if (on_q(q, px, py, q.rim))
                        c = {10, 8, 24};
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            uint8_t* p = &out.rgb[(static_cast<size_t>(y) * side + x) * 3];
            const float n = samples * samples;
            p[0] = static_cast<uint8_t>(std::lround(sum.r / n));
            p[1] = static_cast<uint8_t>(std::lround(sum.g / n));
            p[2] = static_cast<uint8_t>(std::lround(sum.b / n));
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
    if (argc != 2)
        fail("usage: make-icon OUT_DIR");
    const std::string dir = argv[1];
    std::vector<std::vector<uint8_t>> pngs;
    std::vector<int> sides;
    for (const int side : sizes) {
        const rgb_picture icon = draw_icon(side);
        pngs.push_back(encode_png(icon));
        sides.push_back(side);
        write_file(dir + "/quobind-" + std::to_string(side) + ".png", pngs.back());
        if (side == window_side)
            write_file(dir + "/quobind-window.rgb", icon.rgb);
    }
    write_file(dir + "/quobind.ico", make_ico(pngs, sides));
    return 0;
}
