/*
 * Measures and filters page lines byte by byte; the results can differ, as byte 3 fills a cell but
 * adds no width.
 */
#include "catalog/pagetext.h"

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

}  // namespace km3
