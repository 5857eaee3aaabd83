// The menu model: construction and layout on the screen grid.

#include <gtest/gtest.h>

#include "menus/menus.h"
#include "testsupport.h"

namespace km3 {
namespace {

void Fill(int items, size_t itemLength, const std::string& title) {
    ResetMenus();
    CurMenu = 7;
    ClearMenuItems();
    SetTitle(title);
    for (int i = 1; i <= items; ++i)
        SetItem(std::string(itemLength, 'i'), i);
    SetItemCount(items);
    SetSelected(1);
    LayoutMenu();
}

TEST(MenuLayout, PlacesTheBoxOnTheGrid) {
    struct Case { int items; size_t itemLength; size_t titleLength; int indent, x1, x2, y1, y2; };
    const Case cases[] = {
        {5, 20, 10, 3, 24, 50, 9, 17},
        {5, 20, 30, 8, 19, 55, 9, 17},   // a wider title moves the items right
        {13, 10, 0, 3, 29, 45, 5, 21},
        {12, 10, 0, 3, 29, 45, 5, 20},
        {1, 10, 0, 3, 29, 45, 11, 15},
        {3, 67, 0, 3, 1, 74, 10, 16},    // the widest text that fits
        {3, 80, 0, 3, 1, 74, 10, 16},    // wider texts are cut to fit
        {3, 10, 75, 31, 1, 74, 10, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items of " + std::to_string(c.itemLength) + ", title " +
                     std::to_string(c.titleLength));
        Fill(c.items, c.itemLength, std::string(c.titleLength, 't'));
        const MenuRec& menu = CurrentMenu();
        EXPECT_EQ(menu.Indent, c.indent);
        EXPECT_EQ(menu.X1, c.x1);
        EXPECT_EQ(menu.X2, c.x2);
        EXPECT_EQ(menu.Y1, c.y1);
        EXPECT_EQ(menu.Y2, c.y2);
        EXPECT_LE(menu.X2 + 2, 80);
    }
}

TEST(MenuModel, CountsAndTexts) {
    ResetMenus();
    CurMenu = 9;
    EXPECT_FALSE(MenuBuilt());
    EXPECT_EQ(ItemCount(), 0);
    ClearMenuItems();
    EXPECT_TRUE(CurrentMenu().IsPopup);
    SetItem(std::string(100, 'x'), 1);
    EXPECT_EQ(CurrentMenu().Items[1].size(), 80u);
    SetItem("beyond", 14);   // never stored past item 13
    SetItemCount(1);
    EXPECT_TRUE(MenuBuilt());
    EXPECT_EQ(ItemCount(), 1);
    CurrentMenu().Items[0] = " 12";
    EXPECT_EQ(ItemCount(), 12);
    CurrentMenu().Items[0] = "1x";
    EXPECT_EQ(ItemCount(), 0);
    SetSelected(1);
    EXPECT_EQ(SelectedText(), std::string(80, 'x'));
    CurMenu = 5;
    ClearMenuItems();
    EXPECT_FALSE(CurrentMenu().IsPopup);
}

}  // namespace
}  // namespace km3
