#include "platform/terminal/console.h"

#include <gtest/gtest.h>

namespace km3 {
namespace {

TEST(TerminalConsole, CentresTheScreen) {
    struct PlaceCase { int lines, cols; bool fits; int top, left; };
    const PlaceCase cases[] = {
        {25, 80, true, 0, 0}, {30, 100, true, 2, 10}, {26, 81, true, 0, 0},
        {24, 80, false, 0, 0}, {25, 79, false, 0, 0}, {0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.cols);
        ScreenPlace place = PlaceScreen(c.lines, c.cols);
        EXPECT_EQ(place.Fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(place.Top, c.top);
            EXPECT_EQ(place.Left, c.left);
        }
    }
}

}
}
