// The show's parts as the page's script reads them (page_address.js, page_bar.js): each part's
// name, plain name and start in the show's time, and the show's length, for the show with or
// without the title picture.
#include "core/part_names.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

// One line a part, "name<TAB>plain name<TAB>start ms", then "<TAB><TAB>length ms".
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_show_parts(int with_title)
{
    static std::string text[2];
    std::string& lines = text[with_title ? 1 : 0];
    if (!lines.empty())
        return lines.c_str();
    const show_timeline& timeline = find_show_timeline(with_title != 0);
    char line[160];
    for (int i = with_title ? 0 : 1; i < part_count; ++i) {
        std::snprintf(line, sizeof line, "%s\t%s\t%lld\n", part_names[i], part_plain_names[i],
                      static_cast<long long>(timeline.part_start_ms[i]));
        lines += line;
    }
    std::snprintf(line, sizeof line, "\t\t%lld\n", static_cast<long long>(timeline.length_ms));
    lines += line;
    return lines.c_str();
}
