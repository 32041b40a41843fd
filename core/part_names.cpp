// The show's parts by name, in running order.

#include "part_names.h"

#include <cstring>

// Lists the show's parts by name, plain name and start time, all under one index in running order.
// The names are generated from the part table, but the plain names and times are typed by hand and
// must follow its order.
#define PART_NAME(name, ...) #name,
const char* const part_names[part_count] = {TITLE_PART(PART_NAME) SHOW_PARTS(PART_NAME)};
#undef PART_NAME

const char* const part_plain_names[part_count] = {
    "the title picture", "the logo slide", "the caption fading in and out", "the smear re-lit on the music's beat",
    "the mosaic plasma", "the spark fire", "the plasma with the bouncing ball", "the random-pixel dissolve",
    "the orbiting trails", "the flashing poster", "the banded plasma wiping over a picture", "the roll-down reveal",
    "the double mosaic", "the four-portrait morph", "the blob trail zoom", "the credits", "the final blur"};

namespace {

// As the show runs them: the parts are as long as whole positions of the music, and the title
// picture's 640x480 frames are 59.94 a second, the rest 70.086.
const show_timeline demo_timeline = {
    {0, 8475, 14011, 19432, 28964, 40992, 49438, 61481, 66046, 76833, 85280, 97322, 101674, 110877, 127713, 136474,
     149315},
    152483};
// This is not the first table shifted by a constant: entry 1 differs by 8475 ms, entry 5 by 8461.
const show_timeline vga_timeline = {
    {-1, 0, 5536, 10957, 20489, 32531, 40963, 53006, 57571, 68358, 76805, 88847, 93199, 102402, 119238, 128013,
     140854},
    144022};

}  // namespace

const show_timeline& find_show_timeline(bool with_title) { return with_title ? demo_timeline : vga_timeline; }

int find_part_name(const char* name, bool with_title)
{
    // Skipping the title does not renumber the rest: the first part after it is still index 1,
    // matching both timelines.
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
        // A line ends when full or at the last name: 17 names at 5 a line give 5, 5, 5 and 2. With
        // per_line 0 the count never matches, so all go on one line.
        if (++on_line == per_line || i + 1 == part_count) {
            std::fputc('\n', out);
            on_line = 0;
        } else {
            std::fputc(' ', out);
        }
    }
}
