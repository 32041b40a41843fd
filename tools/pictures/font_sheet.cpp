#include "pictures.h"
pcx_image make_font_sheet() { return make_blank_picture(); }
