/*
 * Checks where the PC's 25 x 80 screen is placed in a terminal window of a given size, and when
 * the window is too small for it.
 */
#include "platform/terminal/console.h"

#include <gtest/gtest.h>

namespace km3 {
namespace {

TEST(TerminalConsole, CentresTheScreen) {
    struct PlaceCase { int lines, cols; bool lastRowInUse; bool fits; int top, left; };
    // Half the spare room, rounded down, goes above and to the left: 30 lines give (30 - 25) / 2 =
    // 2, 100 columns give 10. A Top of -1 pushes row 1 out of the window.
    const PlaceCase cases[] = {
        {25, 80, false, true, 0, 0}, {30, 100, false, true, 2, 10}, {26, 81, false, true, 0, 0},
        {25, 80, true, true, 0, 0}, {30, 100, true, true, 2, 10},
        // One line short: rows 1 to 24, or rows 2 to 25 while the last row is in use.
        {24, 80, false, true, 0, 0}, {24, 80, true, true, -1, 0}, {24, 100, true, true, -1, 10},
        {23, 80, false, false, 0, 0}, {24, 79, false, false, 0, 0}, {25, 79, false, false, 0, 0},
        {0, 0, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.cols << (c.lastRowInUse ? ", last row in use" : ""));
        ScreenPlace place = PlaceScreen(c.lines, c.cols, c.lastRowInUse);
        EXPECT_EQ(place.Fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(place.Top, c.top);
            EXPECT_EQ(place.Left, c.left);
        }
    }
}

}
}
