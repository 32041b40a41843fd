// The show's parts by name, in running order (parts/part_table.h): each the name of its entry
// function without "part_". The programs' --from and the capture tool's --part take these
// names.
#pragma once

#include "parts/part_table.h"

#include <cstdint>
#include <cstdio>

#define COUNT_PART(name, ...) +1
constexpr int part_count = 0 TITLE_PART(COUNT_PART) SHOW_PARTS(COUNT_PART);
#undef COUNT_PART
extern const char* const part_names[part_count];

// The index of a part in part_names, or -1 when there is none of that name. Without the title
// picture (demo-vga) the title picture is not a part of the show.
int find_part_name(const char* name, bool with_title);

// Writes the names, `per_line` to a line, each line indented by `indent` spaces.
void print_part_names(FILE* out, bool with_title, int indent, int per_line);

// The parts' plain names, as the README's contact sheet calls them, in running order.
extern const char* const part_plain_names[part_count];

// When each part begins in the show's time (milliseconds from the program's start, as the
// capture tool counts its frames' retraces), and when the show ends, in demo's show and
// demo-vga's: the title picture's entry is -1 in the second, where it does not run.
struct show_timeline {
    int64_t part_start_ms[part_count];
    int64_t length_ms;
};
const show_timeline& find_show_timeline(bool with_title);
