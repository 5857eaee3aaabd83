// The menu model: construction and layout on the screen grid.

#include <gtest/gtest.h>

#include "catalog/ids.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "testsupport.h"

namespace km3 {
namespace {

MenuRec& Fill(int items, size_t itemLength, const std::string& title) {
    ResetMenus();
    MenuRec& menu = Menu(MenuId::Related);
    ClearMenuItems(menu);
    SetTitle(menu, title);
    for (int i = 1; i <= items; ++i)
        SetItem(menu, std::string(itemLength, 'i'), i);
    SetItemCount(menu, items);
    SetSelected(menu, 1);
    LayoutMenu(menu);
    return menu;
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
        const MenuRec& menu = Fill(c.items, c.itemLength, std::string(c.titleLength, 't'));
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
    MenuRec& menu = Menu(MenuId::FamilyChoice);
    EXPECT_FALSE(MenuBuilt(menu));
    EXPECT_EQ(ItemCount(menu), 0);
    ClearMenuItems(menu);
    EXPECT_TRUE(menu.IsPopup);
    SetItem(menu, std::string(100, 'x'), 1);
    EXPECT_EQ(menu.Items[1].size(), 80u);
    SetItem(menu, "beyond", 14);   // never stored past item 13
    SetItemCount(menu, 1);
    EXPECT_TRUE(MenuBuilt(menu));
    EXPECT_EQ(ItemCount(menu), 1);
    menu.Items[0] = " 12";
    EXPECT_EQ(ItemCount(menu), 12);
    menu.Items[0] = "1x";
    EXPECT_EQ(ItemCount(menu), 0);
    SetSelected(menu, 1);
    EXPECT_EQ(SelectedText(menu), std::string(80, 'x'));
    ClearMenu(menu);
    EXPECT_EQ(menu.Id, MenuId::FamilyChoice);   // a cleared menu keeps its number
    MenuRec& deviceMenu = Menu(MenuId::DevicePage);
    ClearMenuItems(deviceMenu);
    EXPECT_FALSE(deviceMenu.IsPopup);
    EXPECT_EQ(&Menu(0), &Menu(MenuId::Main));   // no menu 0: menu 1 answers
    EXPECT_EQ(&Menu(12), &Menu(MenuId::Main));
}

// What a key means in a menu of three items, by the rules of the loop that reads it.
TEST(MenuChoice, KeysMeanWhatTheLoopsRulesSay) {
    struct Case { uint8_t code; bool extended; Leave global; int rules; MenuKey meaning; };
    // rules: 0 a plain menu (F2 beeps), 1 one that prints and owns F3, 2 the printer pop-up's
    const MenuKeyRules rules[] = {
        {},
        {.Print = [] { return Leave::Back; }, .BeepsOtherKeys = true, .OwnScan = Scan::F3},
        {.Print = nullptr, .BeepsOtherKeys = false},
    };
    const Case cases[] = {
        {'A', false, Leave::Stay, 0, MenuKey::Letter},
        {'C', false, Leave::Stay, 0, MenuKey::Letter},
        {'D', false, Leave::Stay, 0, MenuKey::Beep},        // beyond the items
        {'D', false, Leave::Stay, 2, MenuKey::Ignored},
        {'@', false, Leave::Stay, 0, MenuKey::Beep},        // the code before A
        {'1', false, Leave::Stay, 1, MenuKey::Beep},
        {KeyEnter, false, Leave::Stay, 2, MenuKey::Enter},
        {KeyEsc, false, Leave::Stay, 2, MenuKey::Escape},
        {Scan::Up, true, Leave::Stay, 0, MenuKey::Up},
        {Scan::Down, true, Leave::Stay, 2, MenuKey::Down},
        {'B', true, Leave::Stay, 0, MenuKey::Beep},         // F8, whose scan code is B's character
        {KeyEsc, true, Leave::Stay, 2, MenuKey::Beep},      // nor is an extended 27 ESC
        {Scan::F2, true, Leave::Stay, 0, MenuKey::Beep},
        {Scan::F2, true, Leave::Stay, 1, MenuKey::Print},
        {Scan::F3, true, Leave::Stay, 1, MenuKey::Own},
        {Scan::F3, true, Leave::Stay, 0, MenuKey::Beep},
        {Scan::F1, true, Leave::ToMainMenu, 0, MenuKey::Unwind},
    };
    MenuRec menu;
    SetItemCount(menu, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.extended ? " extended" : "") + ", rules " + std::to_string(c.rules));
        EXPECT_EQ(MenuKeyOf(menu, KeyPress{c.code, c.extended, c.global}, rules[c.rules]), c.meaning);
    }
    EXPECT_EQ(ItemOfLetter(menu, 'B'), 2);
    EXPECT_EQ(ItemOfLetter(menu, 'D'), 0);
}

// F2 where the printing asks for the printer first: F1 or F4 pressed in that pop-up
// end the step as they would have ended it in the menu.
TEST(MenuChoice, F1OrF4WhileF2AsksForThePrinterUnwind) {
    struct Case { std::string what; Leave printed; MenuKey meaning; Leave global; };
    const Case cases[] = {
        {"F4 in the pop-up", Leave::ToServices, MenuKey::Unwind, Leave::ToServices},
        {"F1 in the pop-up", Leave::ToMainMenu, MenuKey::Unwind, Leave::ToMainMenu},
        {"printed, or the pop-up left with ESC", Leave::Back, MenuKey::Print, Leave::Stay},
    };
    static Leave printed = Leave::Back;
    static int printouts = 0;
    const MenuKeyRules rules{.Print = [] {
        ++printouts;
        return printed;
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::StartMachine(DefaultMemory, "<F2>");
        MenuRec menu;
        SetItemCount(menu, 3);
        SetSelected(menu, 2);
        printed = c.printed;
        printouts = 0;
        MenuStep step = ReadMenuKey(menu, rules);
        EXPECT_EQ(printouts, 1);
        EXPECT_EQ(step.Meaning, c.meaning);
        EXPECT_EQ(step.Key.Global, c.global);
        EXPECT_TRUE(step.Key.Extended);
        EXPECT_EQ(step.Key.Code, Scan::F2);
        EXPECT_EQ(menu.Selected, 2);
    }
}

}  // namespace
}  // namespace km3
