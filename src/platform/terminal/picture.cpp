// The picture's cells as braille patterns or "#".

#include "platform/terminal/picture.h"

#include "platform/pc/graphics.h"

#include <array>
#include <bit>

namespace km3 {

char32_t PictureGlyph(const uint8_t* graphics, int col, int row, bool utf8) {
    std::array<uint8_t, 8> lines{};
    for (int k = 0; k < 8; ++k)
        lines[static_cast<size_t>(k)] =
            graphics[GraphicsRowOffset(8 * (row - 1) + k) + static_cast<size_t>(col - 1)];
    if (!utf8) {
        int lit = 0;
        for (uint8_t line : lines)
            lit += std::popcount(line);
        return lit >= 8 ? U'#' : U' ';
    }
    // Braille numbers its dots down the left column 1, 2, 3, 7 and down the right
    // one 4, 5, 6, 8; dot n is bit n - 1 of the pattern.
    static constexpr std::array<std::array<uint8_t, 2>, 4> DotBits = {{
        {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80},
    }};
    uint8_t dots = 0;
    for (size_t dotRow = 0; dotRow < DotBits.size(); ++dotRow) {
        uint8_t both = lines[2 * dotRow] | lines[2 * dotRow + 1];
        if ((both & 0xF0) != 0)
            dots |= DotBits[dotRow][0];
        if ((both & 0x0F) != 0)
            dots |= DotBits[dotRow][1];
    }
    return dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
}

}
