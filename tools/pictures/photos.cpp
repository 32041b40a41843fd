#include "pictures.h"
pcx_image make_dissolve_picture() { return make_blank_picture(); }
pcx_image make_reveal_picture() { return make_blank_picture(); }
pcx_image make_portrait(int) { return make_blank_picture(); }
