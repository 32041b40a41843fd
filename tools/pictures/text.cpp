// Lines of text drawn through FreeType as coverage masks.

#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Text is drawn glyph by glyph on an oversized canvas, then cropped to its ink, with the baseline
// and left offset restated relative to the crop. render_text does this work; the smooth and fitted
// variants scale the style up and call it, the first then reducing the result and the second
// leaving it large. All share one FreeType instance, started on first use, and a failure to start
// it ends the program.
FT_Library library()
{
    static FT_Library instance = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            std::fprintf(stderr, "FreeType cannot start\n");
            std::exit(1);
        }
        return made;
    }();
    return instance;
}

// The caller owns the returned face and must release it with FT_Done_Face. A font that cannot be
// opened ends the program, so the result needs no check.
FT_Face open_face(const text_style& style)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library(), style.font, 0, &face) != 0) {
        std::fprintf(stderr, "cannot open font %s\n", style.font);
        std::exit(1);
    }
    const int width = style.pixel_width ? style.pixel_width : style.pixel_height;
    if (style.vertical_scale == 1) {
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(width), static_cast<FT_UInt>(style.pixel_height));
        return face;
    }
    // In 26.6 units at 72 dpi, so that the scaled height need not be a whole pixel.
    const FT_F26Dot6 height = std::lround(style.pixel_height * style.vertical_scale * 64);
    // At 72 dpi a point is a pixel. Height 16 at scale 1/1.2 becomes 853, about 13.3 pixels, while
    // the width stays whole.
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(width) * 64, height, 72, 72);
    return face;
}

void draw_bitmap(grey_image& canvas, const FT_Bitmap& bitmap, int left, int top)
{
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col);
            const int y = top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
                continue;
            float& t = canvas.v[static_cast<size_t>(y) * canvas.width + x];
            // Taking the maximum keeps a glyph's empty box from erasing a neighbour it overlaps.
            // Rows are stepped by pitch because it can differ from the width.
            t = std::max(t, bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
        }
}

// The smallest rectangle holding every inked pixel: x0, y0, x1, y1 inclusive.
void ink_bounds(const grey_image& canvas, int bounds[4])
{
    bounds[0] = canvas.width;
    bounds[1] = canvas.height;
    bounds[2] = -1;
    bounds[3] = -1;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.v[static_cast<size_t>(y) * canvas.width + x] > 0) {
                bounds[0] = std::min(bounds[0], x);
                bounds[1] = std::min(bounds[1], y);
                bounds[2] = std::max(bounds[2], x);
                bounds[3] = std::max(bounds[3], y);
            }
    // A blank canvas yields one empty pixel, so the cropped mask never has zero width or height
    // and render_text_fitted can divide by both.
    if (bounds[2] < 0)
        bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
}

}  // namespace

text_mask render_text(const std::string& text, const text_style& style)
{
    FT_Face face = open_face(style);
    const int size = std::max(style.pixel_height, style.pixel_width);
    const int margin = 2 * size;
    // Each byte gets a full size plus tracking; the extra 1 covers the fraction the cast drops.
    // The margins leave room for ink left of the pen, and draw_bitmap clips the rest.
    grey_image canvas = make_grey(static_cast<int>(text.size()) * (size + static_cast<int>(style.tracking) + 1) + 2 * margin,
                                  3 * size);
    const int baseline = 2 * size;
    const FT_Int32 flags = style.hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_NO_HINTING;
    // Weight is given per side, so both sides in 1/64 pixel make 128: embolden 2 becomes 256, four
    // pixels in all.
    const FT_Pos extra = static_cast<FT_Pos>(std::lround(style.embolden * 128));
    long pen = static_cast<long>(margin) * 64;
    FT_UInt previous = 0;
    // Each byte is looked up as one character code, so 0xB7 is the middle dot and multi-byte
    // encodings would split into several glyphs. Unsigned keeps such codes positive.
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, flags) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            if (extra && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Outline_EmboldenXY(&slot->outline, extra, extra);
                // Emboldening grows the outline to one side; moving it back by half spreads the
                // weight evenly around the original position.
                FT_Outline_Translate(&slot->outline, -extra / 2, -extra / 2);
            }
            FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
            // The pen stays in 1/64 pixel and is rounded only for drawing, so rounding errors do
            // not add up along the line. bitmap_top counts upwards from the baseline, hence the
            // subtraction.
            draw_bitmap(canvas, slot->bitmap, static_cast<int>(std::lround(pen / 64.0)) + slot->bitmap_left,
                        baseline - slot->bitmap_top);
            pen += slot->advance.x + static_cast<long>(std::lround(style.tracking * 64));
        }
        previous = glyph;
    }
    FT_Done_Face(face);

    int bounds[4];
    ink_bounds(canvas, bounds);
    text_mask out;
    out.mask = make_grey(bounds[2] - bounds[0] + 1, bounds[3] - bounds[1] + 1);
    for (int y = 0; y < out.mask.height; ++y)
        for (int x = 0; x < out.mask.width; ++x)
            out.mask.v[static_cast<size_t>(y) * out.mask.width + x] =
                canvas.v[static_cast<size_t>(y + bounds[1]) * canvas.width + x + bounds[0]];
    out.baseline = baseline - bounds[1];
    out.left = bounds[0] - margin;
    return out;
}

text_mask render_text_smooth(const std::string& text, text_style style, int factor)
{
    style.pixel_height *= factor;
    style.pixel_width *= factor;
    style.tracking *= static_cast<float>(factor);
    style.hinted = false;
    const text_mask large = render_text(text, style);
    // Pad to whole blocks, keeping the baseline on a block boundary.
    const int top_pad = (factor - large.baseline % factor) % factor;
    const int width = (large.mask.width + factor - 1) / factor * factor;
    const int height = (large.mask.height + top_pad + factor - 1) / factor * factor;
    grey_image padded = make_grey(width, height);
    stamp_max(padded, large.mask, 0, top_pad);
    text_mask out;
    out.mask = shrink_grey(padded, factor);
    // The padding makes this division exact: baseline 30 with factor 4 gets 2 rows and lands on
    // row 8.
    out.baseline = (large.baseline + top_pad) / factor;
    out.left = large.left / factor;
    return out;
}

grey_image render_text_fitted(const std::string& text, text_style style, int factor, int width, int height)
{
    style.hinted = false;
    width *= factor;
    height *= factor;
    style.pixel_height *= factor;
    // The default width of 0 is resolved here because the rounds below correct width and height
    // separately.
    style.pixel_width = style.pixel_width ? style.pixel_width * factor : style.pixel_height;
    style.tracking *= static_cast<float>(factor);
    style.embolden *= static_cast<float>(factor);
    text_mask drawn = render_text(text, style);
    // One correction is not enough, since tracking and emboldening stay fixed while the glyphs
    // scale and sizes round to whole pixels. Each round starts from the last measured ink: size
    // 100 with ink 75 and target 60 becomes 80.
    for (int round = 0; round < 3; ++round) {
        style.pixel_height = std::max(1, static_cast<int>(std::lround(style.pixel_height * static_cast<float>(height) / drawn.mask.height)));
        style.pixel_width = std::max(1, static_cast<int>(std::lround(style.pixel_width * static_cast<float>(width) / drawn.mask.width)));
        drawn = render_text(text, style);
    }
    grey_image out = make_grey(width, height);
    stamp_max(out, drawn.mask, (width - drawn.mask.width) / 2, (height - drawn.mask.height) / 2);
    return out;
}

void place_centred(grey_image& target, const text_mask& text, int centre_x, int baseline)
{
    // A mask 101 wide centred on 320 starts at column 270.
    stamp_max(target, text.mask, centre_x - text.mask.width / 2, baseline - text.baseline);
}
