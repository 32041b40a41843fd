#include "pictures.h"
pcx_image make_logo_picture() { return make_blank_picture(); }
