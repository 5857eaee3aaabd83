// bakefonts OUT.cpp: the glyphs of the PC ROM fonts (fonts-pc), drawn by the window's
// font loader, written as the C++ source of the baked arrays of glyphs.h. A build
// tool, run on the build machine for the page's build.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/font.h"

namespace {

std::string Packed(const km3::GlyphSet& glyphs, const char* name) {
    std::vector<uint8_t> bytes((glyphs.Bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < glyphs.Bits.size(); ++i)
        if (glyphs.Bits[i] != 0)
            bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    std::string out = std::string("const uint8_t ") + name + "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i)
        out += (i % 24 == 0 ? "\n    " : " ") + std::to_string(bytes[i]) + ",";
    return out + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bakefonts OUT.cpp\n");
        return 2;
    }
    std::string source = "// Made by bakefonts from the PC ROM fonts of fonts-pc.\n"
                         "#include \"platform/browser/glyphs.h\"\n\nnamespace km3 {\n\n";
    try {
        for (int mode : {3, 7}) {
            std::string path = km3::DefaultFontPath(mode);
            km3::LoadedFont font = km3::LoadFont(path, km3::CellWidthOf(mode), km3::CellHeightOf(mode));
            if (font.Missing > 0)
                std::fprintf(stderr, "bakefonts: %s lacks %d characters; stand-ins are baked\n", path.c_str(),
                             font.Missing);
            source += Packed(font.Glyphs, mode == 7 ? "BakedMonoGlyphs" : "BakedColourGlyphs") + "\n";
        }
    } catch (const km3::FontError& error) {
        std::fprintf(stderr, "bakefonts: cannot read the PC fonts of fonts-pc: %s\n", error.what());
        return 1;
    }
    source += "}  // namespace km3\n";
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(source.data(), 1, source.size(), out) != source.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "bakefonts: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
