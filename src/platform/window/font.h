#pragma once
// The glyphs of the text modes, read once from a font file: the PC ROM fonts of the
// fonts-pc package by default (Px_IBM_VGA8 for the 8 x 16 cells of mode 3,
// Px_IBM_MDA for the 9 x 14 cells of mode 7), or the TrueType or PSF font that
// KM3_FONT names. TrueType fonts are rasterised with FreeType at the cell's height,
// monochrome, so that a pixel font gives back its bitmaps exactly.
//
// A code page 437 character the font lacks gets a drawn stand-in where it is a box
// or block character, a hollow box otherwise; the loader counts them, and those it
// cuts at the cell's edges (a font wider than the cell, or not monospaced), and the
// console warns once. A font that cannot be read is a FontError saying why; only a
// regular file is read, and never with an open that could wait (a FIFO, a device).

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window/render.h"

namespace km3 {

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LoadedFont {
    GlyphSet Glyphs;
    int Missing = 0;          // characters drawn as stand-ins
    int Cut = 0;              // characters cut at the cell's edges
    bool Monospaced = true;   // every character as wide as every other
};

// The font for the cells of a text mode, from path (TrueType or PSF, told by its
// first bytes). Throws FontError.
LoadedFont LoadFont(const std::string& path, int cellWidth, int cellHeight);
// From the bytes of a PSF font (version 1 or 2). Throws FontError.
LoadedFont LoadPsfFont(const std::vector<uint8_t>& bytes, int cellWidth, int cellHeight);

// What the console says once of a font it takes, one line each (none when the font
// fits): the characters it lacks, and those the cell cuts. shownPath names the font.
std::vector<std::string> FontNotices(const std::string& shownPath, const LoadedFont& font, int cellWidth,
                                     int cellHeight);

// The PC ROM font of fonts-pc for a text mode.
std::string DefaultFontPath(int mode);

// The stand-in for a character the font lacks: lines for the box characters
// (B3h-DAh), the shades and blocks (B0h-B2h, DBh-DFh, FEh), a hollow box for the rest.
void DrawStandIn(GlyphSet& glyphs, uint8_t code);

}
