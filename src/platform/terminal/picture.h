#pragma once
// The 640 x 200 picture of the two-colour mode in the 80 x 25 text cells of a
// terminal, one cell for 8 x 8 pixels: as braille patterns (160 x 100 dots) where
// the locale is UTF-8, or as "#" where it is not. The program switches back to text
// almost at once, so the terminal keeps the picture up for a moment. Nothing here
// touches a terminal.

#include <cstdint>

namespace km3 {

// How long the terminal keeps the picture up, from when it was drawn, unless a key
// ends it sooner.
constexpr int PictureShowMs = 1500;

// The glyph for the 8 x 8 pixels of the picture under text cell (col, row), both
// counted from 1, out of the interlaced 16 KB buffer. With UTF-8 a braille pattern:
// each of its 2 x 4 dots stands for 4 x 2 pixels and is raised when any of them is
// lit, so that strokes one pixel thin stay; a blank when no dot is raised. Without
// UTF-8 "#" when at least 8 of the 64 pixels are lit, else a blank.
char32_t PictureGlyph(const uint8_t* graphics, int col, int row, bool utf8);

}
