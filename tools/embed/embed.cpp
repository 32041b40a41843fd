// Turns a file into the text of a C++ array initialiser, so the show can carry its
// pictures and music inside the program.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: embed OUTPUT INPUT\n");
        return 2;
    }
    FILE* in = std::fopen(argv[2], "rb");
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", argv[2]);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fclose(in);
        std::fprintf(stderr, "embed: cannot write %s\n", argv[1]);
        return 1;
    }
    long count = 0;
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        std::fprintf(out, "%d,", c);
        if (++count % 32 == 0)
            std::fputc('\n', out);
    }
    std::fputc('\n', out);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (std::fclose(out) != 0 || failed) {
        std::fprintf(stderr, "embed: failed on %s\n", argv[2]);
        return 1;
    }
    return 0;
}
