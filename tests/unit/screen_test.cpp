// Colour schemes, coloured text, frames, their animations and the status box.

#include <gtest/gtest.h>

#include "catalog/ids.h"
#include "platform/machine.h"
#include "platform/pc/video.h"
#include "screen/colors.h"
#include "screen/frames.h"
#include "screen/textout.h"
#include "testsupport.h"

namespace km3 {
namespace {

uint8_t AttrAt(int col, int row) { return ScreenMemory()[((row - 1) * 80 + col - 1) * 2 + 1]; }

TEST(Colors, SetColorsKeepsThreeBitsOfTheBackground) {
    test::StartMachine();
    struct Case { uint8_t scheme; int fg, bg; uint8_t attr; };
    const Case cases[] = {
        {1, 2, 3, 0x70},   // scheme 1's highlight: black on light grey
        {1, 1, 5, 0x07},
        {2, 4, 5, 0x40},
        {2, 6, 5, 0x4B},
        {10, 7, 11, 0x7E}, // white 15 as background shows light grey
        {5, 9, 8, 0x30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scheme) + ": " + std::to_string(c.fg) + "/" + std::to_string(c.bg));
        SchemeNo = c.scheme;
        SetColors(c.fg, c.bg);
        EXPECT_EQ(TextAttr(), c.attr);
    }
    SchemeNo = 77;   // outside the table reads as scheme 1
    SetColors(2, 3);
    EXPECT_EQ(TextAttr(), 0x70);
    SchemeNo = 1;
}

// The background of every scheme: the border and the header box in the background's
// colour, the box in the plain colour, the header's texts in its own.
TEST(Background, TakesTheBorderAndTheBoxFromTheScheme) {
    std::vector<std::string> messages;
    for (int n = 1; n <= 44; ++n)
        messages.push_back("m" + std::to_string(n));
    test::LoadTextDisk("background", {{DataFile::Messages, messages}});
    struct Case { uint8_t scheme, border, boxAttr, headerAttr; };
    const Case cases[] = {
        {1, 0, 0x07, 0x0F}, {2, 4, 0x4E, 0x4B}, {3, 5, 0x5E, 0x59}, {4, 2, 0x2F, 0x29}, {5, 1, 0x13, 0x1C},
        {6, 0, 0x0E, 0x09}, {7, 0, 0x06, 0x09}, {8, 0, 0x04, 0x0D}, {9, 0, 0x09, 0x0C}, {10, 0, 0x05, 0x0B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        SchemeNo = c.scheme;
        SetBorderColor(9);   // a colour no scheme's background has
        ShowBackground();
        EXPECT_EQ(BorderColor(), c.border);
        EXPECT_EQ(AttrAt(1, 1), c.boxAttr);
        EXPECT_EQ(AttrAt(80, 4), c.boxAttr);
        EXPECT_EQ(AttrAt(40, 10), c.boxAttr);
        EXPECT_EQ(test::ScreenRow(2).substr(0, 5), "\xBA m43");
        EXPECT_EQ(AttrAt(3, 2), c.headerAttr);
        EXPECT_EQ(AttrAt(3, 3), c.headerAttr);
    }
    SchemeNo = 1;
}

TEST(Colors, WriteColoredSwitchesWithoutTakingCells) {
    test::StartMachine();
    SchemeNo = 2;
    ClearScreen();
    SetTextAttr(0x1F);
    SetCursorPos(1, 1);
    WriteColored("A\x02" "B\x05" "C\x04" "D\x08" "E");
    EXPECT_EQ(test::ScreenRow(1).substr(0, 6), "ABCDE ");
    EXPECT_EQ(AttrAt(1, 1), 0x1F);
    EXPECT_EQ(AttrAt(2, 1), 0x0F);   // highlight 15 on 0
    EXPECT_EQ(AttrAt(3, 1), 0x4E);   // plain 14 on 4
    EXPECT_EQ(AttrAt(4, 1), 0x40);   // emphasis 0 on 4
    EXPECT_EQ(AttrAt(5, 1), 0x4B);   // header colour 11 on 4
    SchemeNo = 1;
}

TEST(Colors, CentredTextAndTitles) {
    test::StartMachine();
    for (auto [length, col] : std::vector<std::pair<int, int>>{{10, 35}, {11, 35}, {20, 30}, {0, 40}}) {
        WriteCentered(std::string(static_cast<size_t>(length), 'x'), 5);
        EXPECT_EQ(CursorCol(), col + length) << length;
    }
}

TEST(Frames, SingleFrameCoversTwoColumnsMore) {
    test::StartMachine();
    ClearScreen();
    SingleFrame(20, 50, 9, 17);
    EXPECT_EQ(test::ScreenRow(9).substr(19, 33), "\xDA" + std::string(31, '\xC4') + "\xBF");
    EXPECT_EQ(test::ScreenRow(12).substr(19, 33), "\xB3" + std::string(31, ' ') + "\xB3");
    EXPECT_EQ(test::ScreenRow(17).substr(19, 33), "\xC0" + std::string(31, '\xC4') + "\xD9");
    EXPECT_EQ(test::ScreenRow(9)[52], ' ');
}

TEST(Frames, WideFramesStayOnTheirRows) {
    test::StartMachine();
    ClearScreen();
    SingleFrame(70, 90, 3, 5);
    EXPECT_EQ(test::ScreenRow(3).substr(69), "\xDA" + std::string(10, '\xC4'));
    EXPECT_EQ(test::ScreenRow(4).substr(0, 5), "     ");   // nothing wrapped onto the next row
}

TEST(Frames, ShrinkClosesRingByRing) {
    // Ratio 1 closes one column from each side per row, ratio 4 five; both blank
    // the box, a square one to its centre cell.
    for (auto [x1, x2, y1, y2] : std::vector<std::array<int, 4>>{{30, 40, 10, 20}, {20, 52, 9, 17}, {5, 9, 3, 3}}) {
        test::StartMachine();
        ClearScreen();
        for (int row = 1; row <= 24; ++row)
            PutAt(1, row, std::string(80, '#'));
        ShrinkFrame(x1, x2, y1, y2);
        for (int row = y1; row <= y2; ++row)
            for (int col = x1; col <= x2; ++col)
                if (col != (x1 + x2) / 2 || row != (y1 + y2) / 2 || x2 - x1 != y2 - y1) {
                    EXPECT_EQ(test::ScreenRow(row)[static_cast<size_t>(col - 1)], ' ') << col << "," << row;
                }
        EXPECT_EQ(test::ScreenRow(y1)[static_cast<size_t>(x2)], '#');
    }
}

TEST(Frames, ZoomEndsWithTheTargetBox) {
    test::StartMachine();
    ClearScreen();
    ZoomFrame(20, 50, 9, 17);
    EXPECT_EQ(test::ScreenRow(9).substr(19, 33), "\xDA" + std::string(31, '\xC4') + "\xBF");
    EXPECT_EQ(test::ScreenRow(13).substr(19, 33), "\xB3" + std::string(31, ' ') + "\xB3");
    ClearScreen();
    ZoomFrame(10, 20, 5, 5);   // flat: drawn at once, no division by its height
    EXPECT_EQ(test::ScreenRow(5)[9], '\xC0');
}

TEST(StatusBox, StacksItsLinesAboveTheBottomBorder) {
    test::StartMachine();
    ClearScreen();
    StatusBox(0, 0, 0);
    EXPECT_EQ(test::ScreenRow(25), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(test::ScreenRow(24), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(test::ScreenRow(1)[0], ' ');   // nothing scrolled
}

}  // namespace
}  // namespace km3
