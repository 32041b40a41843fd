// Not built yet: the part ends at once.
#include "parts/parts.h"

void part_roll_down_reveal() {}
