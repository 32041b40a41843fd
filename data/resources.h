// The program-wide resources: pictures several parts share and the music module.
#pragma once

#include "core/types.h"

extern const resource music_module;
extern const resource caption_picture;
extern const resource smear_caption;
extern const resource dissolve_picture;
extern const resource flash_poster;
extern const resource portrait_picture_1;
extern const resource portrait_picture_2;
extern const resource portrait_picture_3;
extern const resource portrait_picture_4;
extern const resource font_sheet;
extern const resource title_picture;  // in demo only
