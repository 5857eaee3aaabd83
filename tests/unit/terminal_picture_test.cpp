/*
 * Lights single pixels in a graphics-mode buffer and checks which character stands for the 8 x 8
 * cell holding them, once as a braille pattern and once as plain ASCII.
 */
#include "platform/terminal/picture.h"

#include "platform/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace km3 {
namespace {

struct GlyphCase {
    std::string name;
    std::vector<std::pair<int, int>> pixels;   // (x, y) lit within the cell's 8 x 8
    char32_t braille;
    char32_t ascii;
};

TEST(TerminalPicture, CellsShowTheirPixels) {
    std::vector<std::pair<int, int>> line;
    for (int y = 0; y < 8; ++y)
        line.push_back({5, y});
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            all.push_back({x, y});
    // A braille dot covers four columns by two rows, and one lit pixel in it is enough: (3, 3)
    // lies in the left half and the second pair of rows, so dot 2. ASCII needs more: one pixel
    // stays a blank, a line of eight gives '#'.
    const GlyphCase cases[] = {
        {"dark", {}, U' ', U' '},
        {"top-left pixel: dot 1", {{0, 0}}, U'\u2801', U' '},
        {"bottom-right pixel: dot 8", {{7, 7}}, U'\u2880', U' '},
        {"odd row, left half: dot 2", {{3, 3}}, U'\u2802', U' '},
        {"a one-pixel vertical line: dots 4, 5, 6, 8", line, U'\u28B8', U'#'},
        {"everything", all, U'\u28FF', U'#'},
    };
    std::vector<uint8_t> video(GraphicsBytes);
    constexpr int Col = 11, Row = 7;   // picture rows 48 to 55: both halves of the buffer
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(video.begin(), video.end(), 0);
        for (auto [x, y] : c.pixels)
            video[GraphicsRowOffset(8 * (Row - 1) + y) + Col - 1] |= static_cast<uint8_t>(0x80 >> x);
        EXPECT_EQ(PictureGlyph(video.data(), Col, Row, true), c.braille);
        EXPECT_EQ(PictureGlyph(video.data(), Col, Row, false), c.ascii);
        // The cells to the right and below must not pick up these pixels.
        EXPECT_EQ(PictureGlyph(video.data(), Col + 1, Row, true), U' ');
        EXPECT_EQ(PictureGlyph(video.data(), Col, Row + 1, true), U' ');
    }
}

}
}
