// Drawing menus, moving their highlight, and the key reader of the whole program.

#include <string>

#include "menus/menus.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/savestack.h"

namespace km3 {

namespace {

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyCtrlV = 22;
constexpr uint8_t ScanF1 = 59, ScanF2 = 60, ScanF4 = 62, ScanF5 = 63, ScanUp = 72, ScanDown = 80;

int Shown(int count) { return std::min(count, MaxMenuItems); }

}  // namespace

void DrawItem(int item, bool highlighted) {
    MenuRec& menu = CurrentMenu();
    if (item < 1 || item > MaxMenuItems)
        return;
    SetCursorPos(menu.X1 + menu.Indent, menu.Y1 + 1 + item);
    if (highlighted)
        SetColors(SlotMap[2], SlotMap[3]);
    else
        SetColors(SlotMap[4], SlotMap[5]);
    std::string text = std::string(1, static_cast<char>(64 + item)) + ". " + menu.Items[static_cast<size_t>(item)];
    PutAt(CursorCol(), CursorRow(), text);
}

void SelectItem(int item) {
    MenuRec& menu = CurrentMenu();
    if (item == menu.Selected)
        return;
    DrawItem(menu.Selected, false);
    menu.Selected = static_cast<uint8_t>(item);
    DrawItem(item, true);
}

void MoveDown() {
    MenuRec& menu = CurrentMenu();
    int count = Shown(ItemCount());
    if (count == 0)
        return;
    DrawItem(menu.Selected, false);
    menu.Selected = static_cast<uint8_t>(menu.Selected >= count ? 1 : menu.Selected + 1);
    DrawItem(menu.Selected, true);
}

void MoveUp() {
    MenuRec& menu = CurrentMenu();
    int count = Shown(ItemCount());
    if (count == 0)
        return;
    DrawItem(menu.Selected, false);
    menu.Selected = static_cast<uint8_t>(menu.Selected <= 1 || menu.Selected > count ? count : menu.Selected - 1);
    DrawItem(menu.Selected, true);
}

void DrawMenu() {
    MenuRec& menu = CurrentMenu();
    if (menu.IsPopup)
        ZoomFrame(menu.X1, menu.X2, menu.Y1, menu.Y2);
    else
        DoubleFrame(menu.X1, menu.X2, menu.Y1, menu.Y2);
    DrawTitle(menu.Title, menu.Y1);
    int count = Shown(ItemCount());
    for (int i = 1; i <= count; ++i)
        DrawItem(i, i == menu.Selected);
}

void DrawShadow() {
    MenuRec& menu = CurrentMenu();
    SetColors(SlotMap[1], SlotMap[5]);
    for (int row = menu.Y1 + 1; row <= menu.Y2; ++row)
        PutAt(menu.X2 + 3, row, "\xB1");
    for (int col = menu.X1 + 2; col <= menu.X2 + 3; ++col)
        PutAt(col, menu.Y2 + 1, "\xB1");
}

void MenuStatusBox() {
    if (CurMenu == 1)
        StatusBox(0, 0, 47);
    else if (CurMenu == 2)
        StatusBox(0, 0, 46);
    else
        StatusBox(0, 0, 45);
}

void ShowMenu() {
    if (!MenuBuilt()) {
        ClearMenuItems();
        BuildMenu();
        LayoutMenu();
    }
    if (CurrentMenu().IsPopup) {
        PopupPalette();
        DrawMenu();
    } else {
        NormalPalette();
        DrawMenu();
        DrawShadow();
        MenuStatusBox();
    }
}

void CloseMenu() {
    MenuRec& menu = CurrentMenu();
    if (menu.IsPopup)
        ShrinkFrame(menu.X1, menu.X2 + 2, menu.Y1, menu.Y2);
}

void ShowVersion() {
    SetColors(1, 5);
    WriteCentered("Version " KM3_VERSION, 3);
}

bool GetKey(uint8_t& key) {
    for (;;) {
        F1Pressed = false;
        F4Pressed = false;
        uint8_t code = ReadKey();
        if (code == KeyCtrlV) {
            ShowVersion();
            continue;
        }
        if (code != 0) {
            key = (code >= 'a' && code <= 'z') ? static_cast<uint8_t>(code - 'a' + 'A') : code;
            return false;
        }
        key = ReadKey();
        switch (key) {
        case ScanF1:
            CurMenu = 1;
            F1Pressed = true;
            break;
        case ScanF2:
            if (!PrinterChosen)
                PrinterPopup();
            break;
        case ScanF4:
            CurMenu = 2;
            F4Pressed = true;
            MenuTable[2].Selected = 9;
            break;
        case ScanF5:
            SetCursorPos(30, 3);
            PutText("Memory Availiable=" + std::to_string(MemoryAvailable()));
            continue;
        default:
            break;
        }
        return true;
    }
}

void PrinterPopup() {
    PrinterChosen = true;
    uint8_t remembered = CurMenu;
    CurMenu = 4;
    SaveScreen();
    ShowMenu();
    uint8_t key = 0;
    for (;;) {
        bool extended = GetKey(key);
        // Mended: F1 and F4 end the pop-up as they end every other loop.
        if (F1Pressed || F4Pressed)
            break;
        if (extended) {
            if (key == ScanUp)
                MoveUp();
            else if (key == ScanDown)
                MoveDown();
            else
                Beep();
            continue;
        }
        if (key == KeyEsc)
            break;
        if (key == KeyEnter)
            break;
        if (key > 64 && key - 64 <= ItemCount()) {
            SelectItem(key - 64);
            break;
        }
    }
    PrintCancel = !F1Pressed && !F4Pressed && key == KeyEsc;
    if (F1Pressed || F4Pressed) {
        DiscardCrt();
    } else {
        CurMenu = remembered;
        RestoreCrt();
    }
    NormalPalette();
}

}  // namespace km3
