// The show's parts by name, in running order: each the name of its entry function without
// "part_". The programs' --from and the capture tool's --part take these names.
#pragma once

#include <cstdio>

constexpr int part_count = 17;
extern const char* const part_names[part_count];

// The index of a part in part_names, or -1 when there is none of that name. Without the title
// picture (demo-vga) the title picture is not a part of the show.
int find_part_name(const char* name, bool with_title);

// Writes the names, `per_line` to a line, each line indented by `indent` spaces.
void print_part_names(FILE* out, bool with_title, int indent, int per_line);
