// Lines of text drawn through FreeType as coverage masks (0 = no ink, 1 = full ink).
#pragma once

#include "raster.h"

#include <string>

// The faces the pictures use, from Debian's fonts-dejavu-core and fonts-freefont-ttf.
namespace fonts {
constexpr const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* sans_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* serif_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr const char* free_sans_bold = "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf";
constexpr const char* free_serif = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
constexpr const char* free_serif_italic = "/usr/share/fonts/truetype/freefont/FreeSerifItalic.ttf";
constexpr const char* free_serif_bold = "/usr/share/fonts/truetype/freefont/FreeSerifBold.ttf";
}  // namespace fonts

// A 320x200 pixel shows 1.2 times as tall as it is wide, so lettering for those pictures is
// set at this vertical scale to keep its designed proportions on screen.
constexpr float screen_vertical_scale = 1 / 1.2f;

struct text_style {
    const char* font = fonts::sans;
    int pixel_height = 16;    // the em size in pixels
    int pixel_width = 0;      // 0 = as tall as wide; otherwise the glyphs are stretched
    float tracking = 0;       // extra pixels between letters
    bool hinted = true;       // off for text drawn large and reduced afterwards
    float embolden = 0;       // pixels of extra stroke weight on each side
    float vertical_scale = 1; // the glyphs' height relative to their em, 1 = as designed
};

// A line of text, anti-aliased, cropped to its ink; `baseline` is the baseline's row in it.
struct text_mask {
    grey_image mask;
    int baseline = 0;
    int left = 0;             // the ink's offset from the pen's starting point
};

text_mask render_text(const std::string& text, const text_style& style);

// Draws text supersampled `factor` times and reduced, for smooth edges at large sizes.
text_mask render_text_smooth(const std::string& text, text_style style, int factor);

// Draws text supersampled `factor` times, sized so that its ink fills width x height of the
// reduced image (stretched as needed), as an unreduced mask.
grey_image render_text_fitted(const std::string& text, text_style style, int factor, int width, int height);

// Stamps the mask with its ink centred on column `centre_x` and its baseline on row `baseline`.
void place_centred(grey_image& target, const text_mask& text, int centre_x, int baseline);
