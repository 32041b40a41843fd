// Truecolour PNGs made whole in memory: the screenshots as the window shows the picture.

#include "rgb_png.h"

#include "png_bytes.h"

#include <cstddef>
#include <cstring>

namespace {

// As small as zlib's default level made these pictures (within 1%, either way), in about the
// same time: 0.2 s for a screenshot of the title picture. Levels 10 to 12 parse near-optimally,
// 5-10% smaller in two to four times that.
constexpr int deflate_level = 9;
constexpr size_t bytes_a_pixel = 3;

int paeth(int left, int up, int up_left)
{
    const int p = left + up - up_left;
    const int to_left = p > left ? p - left : left - p;
    const int to_up = p > up ? p - up : up - p;
    const int to_up_left = p > up_left ? p - up_left : up_left - p;
    if (to_left <= to_up && to_left <= to_up_left)
        return left;
    return to_up <= to_up_left ? up : up_left;
}

// Filters `row` (n bytes, `previous` the row above, zeros for the first) by PNG's filter type
// `filter` into `out`; returns the sum of the results taken as signed bytes, without sign.
unsigned filter_row(uint8_t filter, const uint8_t* row, const uint8_t* previous, size_t n, uint8_t* out)
{
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int left = i >= bytes_a_pixel ? row[i - bytes_a_pixel] : 0;
        const int up = previous[i];
        const int up_left = i >= bytes_a_pixel ? previous[i - bytes_a_pixel] : 0;
        int predicted = 0;
        switch (filter) {
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) / 2; break;
        case 4: predicted = paeth(left, up, up_left); break;
        default: break;
        }
        const uint8_t value = static_cast<uint8_t>(row[i] - predicted);
        out[i] = value;
        sum += value < 128 ? value : 256 - value;
    }
    return sum;
}

// Appends the row filtered by whichever of PNG's five filters leaves the smallest sum of
// differences (the usual guess at what deflates smallest: on these pictures, up where a row
// repeats the one above, sub or Paeth inside the picture).
void append_filtered_row(const uint8_t* row, const uint8_t* previous, size_t n, std::vector<uint8_t>* rows)
{
    thread_local std::vector<uint8_t> trial;
    const size_t at = rows->size();
    rows->resize(at + 1 + n);
    trial.resize(n);
    unsigned best = filter_row(0, row, previous, n, rows->data() + at + 1);
    (*rows)[at] = 0;
    for (uint8_t filter = 1; filter < 5 && best > 0; ++filter) {
        const unsigned sum = filter_row(filter, row, previous, n, trial.data());
        if (sum < best) {
            best = sum;
            (*rows)[at] = filter;
            std::memcpy(rows->data() + at + 1, trial.data(), n);
        }
    }
}

}  // namespace

bool encode_rgb_png(int width, int height, const uint32_t* pixels, std::vector<uint8_t>* bytes)
{
    const size_t n = static_cast<size_t>(width) * bytes_a_pixel;
    std::vector<uint8_t> row(n), previous(n, 0), rows, deflated;
    rows.reserve((n + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(line[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(line[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(line[x]);
        }
        append_filtered_row(row.data(), previous.data(), n, &rows);
        row.swap(previous);
    }
    if (!deflate_png_rows(rows, deflate_level, &deflated))
        return false;
    append_png_start(bytes, width, height, png_truecolour);
    append_png_chunk(bytes, "IDAT", deflated.data(), deflated.size());
    append_png_chunk(bytes, "IEND", nullptr, 0);
    return true;
}
