// The show's parts by name, in running order.

#include "part_names.h"

#include <cstring>

#define PART_NAME(name, ...) #name,
const char* const part_names[part_count] = {TITLE_PART(PART_NAME) SHOW_PARTS(PART_NAME)};
#undef PART_NAME

int find_part_name(const char* name, bool with_title)
{
    for (int i = with_title ? 0 : 1; i < part_count; ++i)
        if (std::strcmp(part_names[i], name) == 0)
            return i;
    return -1;
}

void print_part_names(FILE* out, bool with_title, int indent, int per_line)
{
    int on_line = 0;
    for (int i = with_title ? 0 : 1; i < part_count; ++i) {
        if (on_line == 0)
            std::fprintf(out, "%*s", indent, "");
        std::fprintf(out, "%s%s", part_names[i], i + 1 < part_count ? "," : "");
        if (++on_line == per_line || i + 1 == part_count) {
            std::fputc('\n', out);
            on_line = 0;
        } else {
            std::fputc(' ', out);
        }
    }
}
