// Not built yet: the part ends at once.
#include "parts/parts.h"

void part_plasma_bouncing_sprite() {}
