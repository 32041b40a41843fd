// The entry functions of the show's parts (parts/part_table.h), in running order.
#pragma once

#include "parts/part_table.h"

#define DECLARE_PART_ENTRY(name, ...) void part_##name();
TITLE_PART(DECLARE_PART_ENTRY)
SHOW_PARTS(DECLARE_PART_ENTRY)
#undef DECLARE_PART_ENTRY
