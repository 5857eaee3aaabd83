#include "menus/menus.h"

#include <algorithm>

#include "catalog/menutable.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/savestack.h"
#include "texts/texts.h"

namespace km3 {

std::array<MenuRec, MenuCount + 1> MenuTable;
uint8_t CurMenu = 1;
bool F1Pressed = false;
bool F4Pressed = false;
bool PrinterChosen = false;
bool PrintCancel = false;

namespace {

bool PopupMenu(int menu) {
    return menu == 3 || menu == 4 || menu == 6 || menu == 7 || menu == 9 || menu == 10 || menu == 11;
}

std::string Message(uint16_t msgNo) { return GetText(msgNo, 1); }

}  // namespace

int DecimalValue(std::string_view text) {
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size())
        return 0;
    long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return 0;
        value = value * 10 + (text[pos] - '0');
        if (value > 32767)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

namespace {

void CutForScreen(std::string& text) {
    // Mended: a text wider than the screen's box is cut, so that the box stays on it.
    if (text.size() > WidestMenuText)
        text.resize(WidestMenuText);
}

}  // namespace

MenuRec& CurrentMenu() {
    // CurMenu is always 1 to 11 in this program; anything else reads menu 1.
    return MenuTable[(CurMenu >= 1 && CurMenu <= MenuCount) ? CurMenu : 1];
}

void ResetMenus() {
    for (auto& menu : MenuTable)
        menu = MenuRec{};
    CurMenu = 1;
    PrinterChosen = false;
}

void ClearMenuItems() {
    MenuRec& menu = CurrentMenu();
    for (auto& item : menu.Items)
        item.clear();
    menu.IsPopup = PopupMenu(CurMenu);
}

void ClearMenu() { CurrentMenu() = MenuRec{}; }

void SetItemCount(int n) { CurrentMenu().Items[0] = std::to_string(n); }

int ItemCount() {
    int n = DecimalValue(CurrentMenu().Items[0]);
    return n < 0 ? 0 : n;
}

void SetItem(std::string_view text, int n) {
    if (n < 0 || n > MaxMenuItems)
        return;
    CurrentMenu().Items[static_cast<size_t>(n)] = std::string(text.substr(0, MenuTextLength));
}

void SetTitle(std::string_view text) { CurrentMenu().Title = std::string(text.substr(0, MenuTextLength)); }
void SetSelected(int n) { CurrentMenu().Selected = static_cast<uint8_t>(n); }
int SelectedItem() { return CurrentMenu().Selected; }

std::string SelectedText() {
    int n = CurrentMenu().Selected;
    return (n >= 0 && n <= MaxMenuItems) ? CurrentMenu().Items[static_cast<size_t>(n)] : std::string();
}

bool MenuBuilt() { return !CurrentMenu().Items[0].empty(); }

void BuildMenu() {
    const FixedMenu& menu = FixedMenus[(CurMenu >= 1 && CurMenu <= MenuCount) ? CurMenu : 1];
    if (menu.Title != 0)
        SetTitle(Message(menu.Title));
    int count = 0;
    for (uint16_t msgNo : FixedMenuItems(menu))
        SetItem(Message(msgNo), ++count);
    SetItemCount(count);
    if (CurMenu == 3)
        SetSelected(SchemeNo);
    else if (CurMenu != 2)
        SetSelected(1);
}

int WidestText() {
    MenuRec& menu = CurrentMenu();
    size_t m = 0;
    for (int i = 1; i <= MaxMenuItems && !menu.Items[static_cast<size_t>(i)].empty(); ++i)
        m = std::max(m, menu.Items[static_cast<size_t>(i)].size());
    menu.Indent = 3;
    if (menu.Title.size() > m) {
        menu.Indent = static_cast<uint8_t>(3 + (menu.Title.size() - m) / 2);
        m = menu.Title.size();
    }
    return static_cast<int>(m);
}

void LayoutMenu() {
    MenuRec& menu = CurrentMenu();
    for (auto& item : menu.Items)
        CutForScreen(item);
    CutForScreen(menu.Title);
    int w = WidestText();
    menu.X1 = static_cast<uint8_t>(34 - w / 2);
    menu.X2 = static_cast<uint8_t>(menu.X1 + w + 6);
    int n = std::min(ItemCount(), MaxMenuItems);
    menu.Y1 = static_cast<uint8_t>(11 - n / 2);
    menu.Y2 = static_cast<uint8_t>(menu.Y1 + n + 3);
}

int GetNumber(uint16_t recordNo, uint8_t fileNo) { return DecimalValue(GetText(recordNo, fileNo)); }

}  // namespace km3
