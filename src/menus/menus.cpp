/*
 * Fills the records of MenuTable and works out where their boxes stand; nothing is drawn here. A
 * record goes through ClearMenuItems, BuildMenu and LayoutMenu in that order: Id picks the texts,
 * and the box is measured from them. Items[0] holds the item count as digits, and while it is
 * empty the menu counts as not built. The highlight is kept in Selected, apart from the texts, so
 * emptying the items leaves it alone.
 */
#include "menus/menus.h"

#include <algorithm>

#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "catalog/records.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/savestack.h"
#include "texts/texts.h"

namespace km3 {

namespace {

// Blank menus that know their numbers.
std::array<MenuRec, MenuId::Count + 1> BlankMenus() {
    std::array<MenuRec, MenuId::Count + 1> menus{};
    for (size_t id = 0; id < menus.size(); ++id)
        menus[id].Id = static_cast<uint8_t>(id);
    return menus;
}

}  // namespace

std::array<MenuRec, MenuId::Count + 1> MenuTable = BlankMenus();

namespace {

bool PopupMenu(int menu) {
    using namespace MenuId;
    return menu == Colors || menu == Printer || menu == Categories || menu == Related || menu == FamilyChoice ||
           menu == SalesOffices || menu == NestedRelated;
}


}  // namespace

namespace {

void CutForScreen(std::string& text) {
    // Mended: a text wider than the screen's box is cut, so that the box stays on it.
    if (text.size() > Limit::MenuTextWidth)
        text.resize(Limit::MenuTextWidth);
}

}  // namespace

MenuRec& Menu(uint8_t id) {
    // The program asks only for menus 1 to 11; anything else reads menu 1.
    return MenuTable[(id >= 1 && id <= MenuId::Count) ? id : MenuId::Main];
}

void ResetMenus() { MenuTable = BlankMenus(); }

void ClearMenuItems(MenuRec& menu) {
    for (auto& item : menu.Items)
        item.clear();
    menu.IsPopup = PopupMenu(menu.Id);
}

void ClearMenu(MenuRec& menu) {
    // The number must outlive the blanking, since PopupMenu and BuildMenu go by it.
    uint8_t id = menu.Id;
    menu = MenuRec{};
    menu.Id = id;
}

void SetItemCount(MenuRec& menu, int n) { menu.Items[0] = std::to_string(n); }

int ItemCount(const MenuRec& menu) {
    int n = DecimalValue(menu.Items[0]);
    return n < 0 ? 0 : n;
}

void SetItem(MenuRec& menu, std::string_view text, int n) {
    if (n < 0 || n > Limit::MenuItems)
        return;
    menu.Items[static_cast<size_t>(n)] = std::string(text.substr(0, Limit::MenuTextLength));
}

void SetTitle(MenuRec& menu, std::string_view text) {
    menu.Title = std::string(text.substr(0, Limit::MenuTextLength));
}
void SetSelected(MenuRec& menu, int n) { menu.Selected = static_cast<uint8_t>(n); }
int SelectedItem(const MenuRec& menu) { return menu.Selected; }

std::string SelectedText(const MenuRec& menu) {
    int n = menu.Selected;
    return (n >= 0 && n <= Limit::MenuItems) ? menu.Items[static_cast<size_t>(n)] : std::string();
}

bool MenuBuilt(const MenuRec& menu) { return !menu.Items[0].empty(); }

int ItemOfLetter(const MenuRec& menu, uint8_t key) {
    // 'A' - 1 is 64, so 'C' (67) gives 3; in a menu of two items that is past the count and gives
    // 0.
    int item = key - ('A' - 1);
    return item >= 1 && item <= ItemCount(menu) ? item : 0;
}

void BuildMenu(MenuRec& menu) {
    const FixedMenu& fixed = FixedMenus[(menu.Id >= 1 && menu.Id <= MenuId::Count) ? menu.Id : 1];
    if (fixed.Title != 0)
        SetTitle(menu, Message(fixed.Title));
    int count = 0;
    for (uint16_t msgNo : FixedMenuItems(fixed))
        SetItem(menu, Message(msgNo), ++count);
    SetItemCount(menu, count);
    // The services menu keeps its highlight, because GetKey may have set it to Exit before the
    // menu was first built.
    if (menu.Id == MenuId::Colors)
        SetSelected(menu, SchemeNo);
    else if (menu.Id != MenuId::Services)
        SetSelected(menu, 1);
}

int WidestText(MenuRec& menu) {
    size_t m = 0;
    // The first empty item ends the measuring, so the items must stand without gaps.
    for (int i = 1; i <= Limit::MenuItems && !menu.Items[static_cast<size_t>(i)].empty(); ++i)
        m = std::max(m, menu.Items[static_cast<size_t>(i)].size());
    menu.Indent = 3;
    if (menu.Title.size() > m) {
        // With a widest item of 10 and a title of 20, the indent is 3 + 5 = 8 and the width
        // returned is 20.
        menu.Indent = static_cast<uint8_t>(3 + (menu.Title.size() - m) / 2);
        m = menu.Title.size();
    }
    return static_cast<int>(m);
}

void LayoutMenu(MenuRec& menu) {
    for (auto& item : menu.Items)
        CutForScreen(item);
    CutForScreen(menu.Title);
    int w = WidestText(menu);
    // Faithful: a menu is laid out from its own texts alone, whatever it is drawn over;
    // a long title moves the items right, to its middle.
    menu.X1 = static_cast<uint8_t>(34 - w / 2);
    // The 6 is the indent of 3 plus the three characters of "A. ". For w = 20, X1 is 24 and X2 is
    // 50, and the widest item fills columns 27 to 49.
    menu.X2 = static_cast<uint8_t>(menu.X1 + w + 6);
    int n = std::min(ItemCount(menu), Limit::MenuItems);
    // Five items give Y1 = 9 and Y2 = 17; DrawItem then puts them in rows 11 to 15.
    menu.Y1 = static_cast<uint8_t>(11 - n / 2);
    menu.Y2 = static_cast<uint8_t>(menu.Y1 + n + 3);
}

}  // namespace km3
