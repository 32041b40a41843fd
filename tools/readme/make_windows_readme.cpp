// make-windows-readme: the Windows zip's README.txt, plain text from docs/windows.md, with the
// keys and the options as the programs print them for --help (programs/usage.cpp).
//     make-windows-readme VERSION MARKDOWN OUTPUT
// It knows the little Markdown that page uses: headings, paragraphs, lists, indented commands,
// `code`, **bold** and [links](to); a line <!-- keys --> or <!-- options --> stands for that
// table, and what lies between <!-- web --> and <!-- end --> is for the web page alone.
#include "usage.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t line_width = 78;
constexpr size_t text_column = 24;

// Characters, not bytes: the page is UTF-8.
size_t width_of(const std::string& text)
{
    size_t n = 0;
    for (const unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// `code`, **bold** and [text](link) as plain text.
std::string plain(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '`' || text.compare(i, 2, "**") == 0) {
            i += text[i] == '*';
            continue;
        }
        if (text[i] == ']' && i + 1 < text.size() && text[i + 1] == '(') {
            i = text.find(')', i);
            continue;
        }
        if (text[i] != '[')
            out += text[i];
    }
    return out;
}

// `text` wrapped at word boundaries, the first line after `first`, the others after `indent`
// spaces.
void write_wrapped(FILE* out, const std::string& first, const std::string& text, size_t indent)
{
    std::string line = first;
    size_t at = 0;
    bool fresh = true;  // nothing of the text on this line yet
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        if (!fresh && width_of(line) + 1 + width_of(word) > line_width) {
            std::fprintf(out, "%s\n", line.c_str());
            line = std::string(indent, ' ');
            fresh = true;
        }
        line += (fresh ? "" : " ") + word;
        fresh = false;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// An entry of a table as --help prints it: the name, then its text from a column of its own.
void write_entry(FILE* out, const std::string& name, const char* text)
{
    std::string first = "  " + name;
    if (width_of(first) + 1 >= text_column) {
        std::fprintf(out, "%s\n", first.c_str());
        first.clear();
    }
    first.resize(text_column, ' ');
    write_wrapped(out, first, text, text_column);
}

void write_table(FILE* out, const std::string& which)
{
    if (which == "keys")
        for (int i = 0; i < usage_key_count; ++i)
            write_entry(out, usage_keys[i].keys, usage_keys[i].text);
    for (int i = 0; which == "options" && i < usage_option_count; ++i) {
        const usage_option& o = usage_options[i];
        write_entry(out, std::string(o.name) + (o.argument[0] ? " " : "") + o.argument, o.text);
    }
}

struct page_state {
    FILE* out;
    std::string paragraph;    // the words gathered so far
    std::string first;        // what its first line begins with: "" or "  - "
    bool web_only = false;
    bool blank = true;        // the last thing written was an empty line
};

void end_paragraph(page_state& page)
{
    if (page.paragraph.empty())
        return;
    write_wrapped(page.out, page.first, plain(page.paragraph), page.first.size());
    page.paragraph.clear();
    page.first.clear();
    page.blank = false;
}

void separate(page_state& page)
{
    end_paragraph(page);
    if (!page.blank)
        std::fputc('\n', page.out);
    page.blank = true;
}

void take_line(page_state& page, const std::string& line, const std::string& version)
{
    if (line.rfind("<!--", 0) == 0) {
        const std::string which = line.substr(5, line.find(" -->") - 5);
        page.web_only = which == "web" || (page.web_only && which != "end");
        if (which == "keys" || which == "options") {
            separate(page);
            write_table(page.out, which);
            page.blank = false;
        }
        return;
    }
    if (page.web_only)
        return;
    if (line.empty()) {
        separate(page);
    } else if (line.rfind("#", 0) == 0) {
        separate(page);
        const std::string title = plain(line.substr(line.find(' ') + 1));
        const bool top = line.rfind("# ", 0) == 0;
        std::fprintf(page.out, "%s\n%s\n", title.c_str(), std::string(width_of(title), top ? '=' : '-').c_str());
        if (top)
            std::fprintf(page.out, "\nVersion %s\n", version.c_str());
        page.blank = false;
        separate(page);
    } else if (line.rfind("    ", 0) == 0 && page.paragraph.empty()) {
        std::fprintf(page.out, "%s\n", line.c_str());  // a command, as it is typed
        page.blank = false;
    } else if (line.rfind("- ", 0) == 0) {
        end_paragraph(page);
        page.first = "  - ";
        page.paragraph = line.substr(2);
    } else {
        page.paragraph += (page.paragraph.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::ifstream in(argc == 4 ? argv[2] : "");
    FILE* out = argc == 4 ? std::fopen(argv[3], "w") : nullptr;
    if (!in || !out) {
        std::fprintf(stderr, "usage: make-windows-readme VERSION MARKDOWN OUTPUT\n");
        return 1;
    }
    page_state page{out};
    for (std::string line; std::getline(in, line);)
        take_line(page, line, argv[1]);
    end_paragraph(page);
    return std::fclose(out) == 0 ? 0 : 1;
}
