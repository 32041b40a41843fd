// make-pictures OUTPUT_DIR: draws every picture of the show and writes it as a PCX file into
// OUTPUT_DIR/data (program-wide pictures) and OUTPUT_DIR/parts (pictures of one part).
#include "pictures.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// The path serves twice: it is where the file goes under OUTPUT_DIR, and the exact text a FILE
// argument must equal to select it.
struct picture_file {
    const char* path;
    std::function<pcx_image()> make;
    bool trailing_run;  // the extra C5h 00h run that seven of the show's files carry
};

// Paths must start with data/ or parts/, because main creates just those two directories before
// writing. The lambdas bind a portrait's number, since make takes no arguments.
const picture_file picture_files[] = {
    {"data/title.pcx", make_title_picture, false},
    {"data/caption.pcx", make_caption_picture, false},
    {"data/smear_caption.pcx", make_smear_caption, true},
    {"data/dissolve.pcx", make_dissolve_picture, false},
    {"data/flash_poster.pcx", make_flash_poster, false},
    {"data/portrait1.pcx", [] { return make_portrait(1); }, false},
    {"data/portrait2.pcx", [] { return make_portrait(2); }, true},
    {"data/portrait3.pcx", [] { return make_portrait(3); }, true},
    {"data/portrait4.pcx", [] { return make_portrait(4); }, false},
    {"data/font.pcx", make_font_sheet, false},
    {"parts/logo.pcx", make_logo_picture, true},
    {"parts/red_ball.pcx", make_red_ball, false},
    {"parts/orange_ball.pcx", make_orange_ball, false},
    {"parts/wipe.pcx", make_wipe_picture, true},
    {"parts/reveal.pcx", make_reveal_picture, true},
    {"parts/end_caption.pcx", make_end_caption, true},
};

}  // namespace

// Every pixel starts at value 0, so a maker draws just what differs from the background. Rows are
// stored top to bottom without padding: pixel (x, y) is at y * width + x.
pcx_image make_blank_picture(int width, int height)
{
    pcx_image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    return image;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-pictures OUTPUT_DIR [FILE...]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "parts");
    for (const picture_file& file : picture_files) {
        // With no FILE arguments argc is 2 and every picture is wanted. With "out data/font.pcx"
        // argc is 3, so this starts false and the loop turns it true for the font alone.
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || std::string(argv[i]) == file.path;
        if (!wanted)
            continue;
        pcx_image image = file.make();
        // Set after make() returns, so the table's flag replaces whatever the maker left there.
        image.trailing_run = file.trailing_run;
        const std::string path = (root / file.path).string();
        // The first failed write ends the run with status 1; pictures written before it stay on
        // disk.
        if (!write_pcx_file(path.c_str(), image)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
