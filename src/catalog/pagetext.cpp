#include "catalog/pagetext.h"

#include <algorithm>

namespace km3 {

int VisibleLength(std::string_view text) {
    int count = 0;
    for (char c : text)
        if (!IsControlByte(c))
            ++count;
    return count;
}

std::string ShownCells(std::string_view line) {
    std::string shown;
    for (char c : line)
        if (PageCodeOf(c) == PageCode::Glyph)
            shown += c;
    return shown;
}

PageBox PlacePageBox(int width, int pageHeight, int lineCount) {
    constexpr int screenRows = 25;
    // Mended: a page wider than the screen gets the screen's full width, and a box
    // taller than the screen is kept on it.
    int w = std::min(width, Limit::PageWidth);
    PageBox box;
    // Faithful: every width is centred by the same rule, so a box 73 to 75 wide stands
    // one column off the header's frame; a tall box clears only itself, not the header.
    box.Left = 39 - w / 2;
    box.Right = box.Left + w + 3;
    if (pageHeight > 15) {
        box.Top = 1;
        box.Bottom = 21;
    } else {
        box.Top = 11 - lineCount / 2 + (lineCount % 2 == 0 ? 1 : 0);
        box.Bottom = box.Top + lineCount + 3;
        box.Top = std::max(box.Top, 1);
        box.Bottom = std::min(box.Bottom, screenRows);
    }
    return box;
}

bool DoublesHeaderFrame(const PageBox& box) {
    constexpr int screenCols = 80;
    return box.Top <= HeaderBottomRow && (box.Left == 2 || box.Right == screenCols - 1);
}

}  // namespace km3
