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

// The frame of a page's box on the screen: its first and last columns and rows.
struct PageBox {
    int Left = 1, Right = 80, Top = 1, Bottom = 25;
};

// The header box fills rows 1 to 4, its frame in the screen's first and last columns.
constexpr int HeaderBottomRow = 4;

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
// The box of a page as wide as given (its widest line, or its title with a blank
// either side), cut to the widest box: centred near column 40; over the header box
// when a screen page holds more than 15 lines, else centred on its lines below it.
PageBox PlacePageBox(int width, int pageHeight, int lineCount);
// A box that reaches into the header box's rows with a side one column inside the
// screen's edge draws that side beside the header's frame, so that the two read as
// one doubled line: pages 73 to 75 wide do so, 72 or 76 do not.
bool DoublesHeaderFrame(const PageBox& box);

}  // namespace km3
