#pragma once
// What a page line shows: the bytes 2, 4, 6, 8 and 15 switch colours and take no
// cell; the other bytes are glyphs, but bytes 0 to 15 do not count towards the
// width the page box is made for, and a printout leaves them out.

#include <string>
#include <string_view>

#include "catalog/limits.h"

namespace km3 {

// Records
enum class PageCode {
    Glyph,       // drawn in the colours in force
    Highlight,   // 2: highlighted text
    Normal,      // 4 and 6: the page's own colours
    Mark,        // 8: the marker colour on the page's background
    Band,        // 15: highlighted text on the band colour
};

// Operations
// Bytes 0 to 15 are the texts' control bytes: they take no column of a page's width
// and are never printed.
constexpr bool IsControlByte(char ch) { return static_cast<unsigned char>(ch) <= LastControlByte; }

constexpr PageCode PageCodeOf(char ch) {
    switch (static_cast<unsigned char>(ch)) {
    case 2: return PageCode::Highlight;
    case 4:
    case 6: return PageCode::Normal;
    case 8: return PageCode::Mark;
    case 15: return PageCode::Band;
    default: return PageCode::Glyph;
    }
}

// The characters of text that count towards a page's width.
int VisibleLength(std::string_view text);
// The cells a page line fills, in order: its colour switches left out.
std::string ShownCells(std::string_view line);

}  // namespace km3
