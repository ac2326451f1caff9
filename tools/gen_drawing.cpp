// vantle-gen-drawing N OUT [--seed S] [--utf8] [--small-circles | --short-lines | --open-corner]:
// writes a generated exchange file of N entities (CP932 unless --utf8), the same for the same N
// and seed: of mixed kinds, or only small circles or only short lines over a site of
// 100 x 70 m, or of mixed kinds with only lines and solids near the sheet's lower left corner.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/DrawingGen.h"

int main(int argc, char** argv) {
    DrawingGenOptions o;
    const char* out = nullptr;
    bool haveN = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--utf8") == 0) {
            o.utf8 = true;
        } else if (std::strcmp(argv[i], "--small-circles") == 0) {
            o.content = DrawingGenContent::SmallCircles;
        } else if (std::strcmp(argv[i], "--short-lines") == 0) {
            o.content = DrawingGenContent::ShortLines;
        } else if (std::strcmp(argv[i], "--open-corner") == 0) {
            o.content = DrawingGenContent::OpenCorner;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            o.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!haveN) {
            o.entities = std::strtol(argv[i], nullptr, 10);
            haveN = true;
        } else if (!out) {
            out = argv[i];
        } else {
            out = nullptr;
            break;
        }
    }
    if (!haveN || !out || o.entities < 0) {
        std::fprintf(stderr,
                     "usage: %s N OUT [--seed S] [--utf8] [--small-circles | --short-lines | "
                     "--open-corner]\n",
                     argv[0]);
        return 2;
    }
    if (!WriteGeneratedDrawing(o, out)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], out);
        return 1;
    }
    return 0;
}
