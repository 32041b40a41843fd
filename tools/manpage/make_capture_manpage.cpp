// make-capture-manpage: the manual page of quobind-capture, in section 6 as the show's (a
// package puts both in /usr/games), from what the tool says for --help
// (tools/capture/capture_usage.cpp) and the names of the parts.
//     make-capture-manpage VERSION OUTPUT [FOLDER]
// FOLDER is where the programs are installed, as for make-manpage.
#include "capture_usage.h"
#include "core/part_names.h"
#include "games_folder_note.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string roff(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The options of the usage text as tagged paragraphs: "  --name ARG   text" begins one, a
// line indented further goes on with it; the lines after the options, a paragraph.
void print_options(const std::string& usage)
{
    std::istringstream lines(usage);
    std::string text, after;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) == 0) {
            if (!text.empty())
                std::printf("%s\n", roff(text).c_str());
            // The option and its argument end where two spaces begin the text.
            const size_t gap = std::min(line.find("  ", 2), line.size());
            const std::string option = trimmed(line.substr(2, gap - 2));
            const size_t space = option.find(' ');
            if (space != std::string::npos && option.find(' ', space + 1) == std::string::npos)
                std::printf(".TP\n.BI \"%s \" %s\n", roff(option.substr(0, space)).c_str(),
                            roff(option.substr(space + 1)).c_str());
            else
                std::printf(".TP\n.B %s\n", roff(option).c_str());
            text = trimmed(line.substr(gap));
        } else if (line.rfind("    ", 0) == 0 && after.empty()) {
            text += ' ';
            text += trimmed(line);
        } else {
            if (!after.empty())
                after += ' ';
            after += trimmed(line);
        }
    }
    if (!text.empty())
        std::printf("%s\n", roff(text).c_str());
    std::printf(".PP\n%s\n", roff(after).c_str());
    for (int i = 0; i < part_count; ++i)
        std::printf("%s%s\n", roff(part_names[i]).c_str(), i + 1 < part_count ? "," : ".");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || !std::freopen(argv[2], "w", stdout)) {
        std::fprintf(stderr, "usage: make-capture-manpage VERSION OUTPUT [FOLDER]\n");
        return 1;
    }
    std::printf(".\\\" The manual page of quobind-capture, made by tools/manpage from tools/capture/capture_usage.cpp.\n");
    std::printf(".TH QUOBIND\\-CAPTURE 6 \"\" \"quobind %s\" \"Games\"\n.nh\n", roff(argv[1]).c_str());
    std::printf(".SH NAME\nquobind\\-capture \\- the QUOBIND show in virtual time, written to files: frames, music, "
                "video, log\n");
    std::printf(".SH SYNOPSIS\n.B quobind\\-capture\n.RI [ OPTION ]...\n");
    std::printf(".SH DESCRIPTION\nRuns the show of\n.BR quobind (6),\nor one part of it, in virtual time, with no "
                "window and no sound device, as fast as the machine computes it, and writes what a viewer would "
                "have seen and heard: the frames as indexed PNG files, the music as a WAV file, a raw video stream "
                "for an encoder, and a log of what ran when. The same run gives the same files, byte for byte, on "
                "every run and every machine. Without options it runs the whole show and writes nothing but the "
                "farewell text, on standard output.\n");
    std::printf(".SH OPTIONS\n");
    print_options(capture_usage);
    std::printf(".SH EXIT STATUS\n0 when the run ends, however the show is left.\n.PP\n1 when the show cannot "
                "run or a file cannot be written, after a line that says why.\n.PP\n2 for a wrong option, or a "
                "frame list that selects no frame of the run.\n");
    if (argc == 4)
        print_games_folder_note(argv[3], "quobind\\-capture");
    std::printf(".SH SEE ALSO\n.BR quobind (6);\nrecord.sh in the sources, which records the show to a video "
                "through this tool.\n");
    return std::fclose(stdout) == 0 ? 0 : 1;
}
