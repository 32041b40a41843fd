// make-manpage: the manual page of quobind and quobind-vga, section 6, from what the programs
// say of themselves in --help (programs/usage.cpp) and the names of the parts.
//     make-manpage VERSION OUTPUT [FOLDER]
// FOLDER is where the programs are installed: a games folder gets a note for root, whose PATH
// lacks it.
#include "core/part_names.h"
#include "games_folder_note.h"
#include "usage.h"

#include <cstdio>
#include <string>

namespace {

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string roff(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\')
            out += "\\e";
        else if (*p == '-')
            out += "\\-";
        else
            out += *p;
    }
    // Done after the loop, or the backslash of the zero-width \& would itself be escaped. Only the
    // start of the whole text is guarded, so a text should hold no line breaks.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

void paragraphs(const char* const* texts, int count)
{
    // The break goes between paragraphs only, since the section heading already begins the first
    // one.
    for (int i = 0; i < count; ++i)
        std::printf("%s%s\n", i ? ".PP\n" : "", roff(texts[i]).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || !std::freopen(argv[2], "w", stdout)) {
        std::fprintf(stderr, "usage: make-manpage VERSION OUTPUT [FOLDER]\n");
        return 1;
    }
    const char* version = argv[1];
    std::printf(".\\\" The manual page of quobind, made by tools/manpage from programs/usage.cpp.\n");
    std::printf(".TH QUOBIND 6 \"\" \"quobind %s\" \"Games\"\n.nh\n", roff(version).c_str());
    std::printf(".SH NAME\nquobind, quobind\\-vga \\- the first PC demo of QUOBIND, with its music\n");
    std::printf(".SH SYNOPSIS\n.B quobind\n.RI [ OPTION ]...\n.br\n.B quobind\\-vga\n.RI [ OPTION ]...\n");
    std::printf(".SH WARNING\n");
    const char* const warning[] = {usage_warning};
    paragraphs(warning, 1);
    std::printf(".SH DESCRIPTION\n");
    paragraphs(usage_description, usage_description_count);
    std::printf(".SH OPTIONS\n");
    for (int i = 0; i < usage_option_count; ++i) {
        const usage_option& o = usage_options[i];
        if (o.argument[0])
            std::printf(".TP\n.BI \"%s \" %s\n", roff(o.name).c_str(), roff(o.argument).c_str());
        else
            std::printf(".TP\n.B %s\n", roff(o.name).c_str());
        std::printf("%s\n", roff(o.text).c_str());
    }
    std::printf(".PP\n.I PART\nis one of:\n");
    for (int i = 0; i < part_count; ++i)
        std::printf("%s%s\n", roff(part_names[i]).c_str(), i + 1 < part_count ? "," : ".");
    std::printf("quobind\\-vga has no title_picture.\n");
    std::printf(".SH KEYS\n");
    for (int i = 0; i < usage_key_count; ++i)
        std::printf(".TP\n.B %s\n%s.\n", roff(usage_keys[i].keys).c_str(), roff(usage_keys[i].text).c_str());
    std::printf(".SH FILES\n");
    paragraphs(usage_files, usage_files_count);
    std::printf(".SH EXIT STATUS\n");
    paragraphs(usage_exit_status, usage_exit_status_count);
    if (argc == 4)
        print_games_folder_note(argv[3], "quobind");
    std::printf(".SH SEE ALSO\n.BR quobind\\-capture (6),\n"
                "which writes the show's frames, music and a video stream in virtual time.\n");
    return std::fclose(stdout) == 0 ? 0 : 1;
}
