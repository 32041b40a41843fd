#include "pictures.h"
pcx_image make_title_picture() { return make_blank_picture(640, 480); }
