/*
 * Expands the baked one-bit pixels into glyph sets with one element per pixel. Each font is
 * unpacked on its first request and kept in a static, so the references handed out stay valid.
 */
#include "platform/browser/glyphs.h"

#include <optional>

namespace km3 {

size_t PackedGlyphBytes(int cellWidth, int cellHeight) {
    return (static_cast<size_t>(256) * cellWidth * cellHeight + 7) / 8;
}

GlyphSet UnpackGlyphs(const uint8_t* packed, int cellWidth, int cellHeight) {
    GlyphSet glyphs;
    glyphs.CellWidth = cellWidth;
    glyphs.CellHeight = cellHeight;
    glyphs.Bits.resize(static_cast<size_t>(256) * cellWidth * cellHeight);
    // Pixel i = 10 sits in byte 1 and is shifted right by 7 - 2 = 5.
    for (size_t i = 0; i < glyphs.Bits.size(); ++i)
        glyphs.Bits[i] = (packed[i / 8] >> (7 - i % 8)) & 1;
    return glyphs;
}

const GlyphSet& PageGlyphs(int mode) {
    static std::optional<GlyphSet> colour;
    static std::optional<GlyphSet> mono;
    static const GlyphSet none;   // the two-colour mode draws no glyphs
    if (mode == 7) {
        if (!mono)
            mono = UnpackGlyphs(BakedMonoGlyphs, CellWidthOf(7), CellHeightOf(7));
        return *mono;
    }
    // Text modes other than 7 share the set cut for mode 3.
    if (!IsTextMode(mode))
        return none;
    if (!colour)
        colour = UnpackGlyphs(BakedColourGlyphs, CellWidthOf(3), CellHeightOf(3));
    return *colour;
}

}  // namespace km3
