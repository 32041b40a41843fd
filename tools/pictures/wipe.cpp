#include "pictures.h"
pcx_image make_wipe_picture() { return make_blank_picture(); }
