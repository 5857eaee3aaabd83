#pragma once
// The glyphs of the text modes in a page, which has no font engine: the PC ROM fonts
// of fonts-pc as the window's font loader draws them, baked into the build as bits
// by bakefonts (every cell's pixels row by row, the leftmost in a byte's top bit).

#include <cstddef>
#include <cstdint>

#include "platform/window/render.h"

namespace km3 {

// The baked bits, in the source that bakefonts writes.
extern const uint8_t BakedColourGlyphs[];   // 8 x 16 cells of mode 3
extern const uint8_t BakedMonoGlyphs[];     // 9 x 14 cells of mode 7

// The glyphs of a text mode, unpacked when first asked for.
const GlyphSet& PageGlyphs(int mode);

// Bits packed as the baked arrays hold them, and back.
size_t PackedGlyphBytes(int cellWidth, int cellHeight);
GlyphSet UnpackGlyphs(const uint8_t* packed, int cellWidth, int cellHeight);

}
