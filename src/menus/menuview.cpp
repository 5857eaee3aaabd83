// Drawing menus, moving their highlight, the key reader of the whole program, and
// choosing from a menu on show.

#include <string>

#include "catalog/ids.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/frames.h"
#include "screen/textout.h"

namespace km3 {

namespace {

// The count is read back from text and may exceed the slots of Items; the cap keeps drawing and
// highlight within them.
int Shown(int count) { return std::min(count, Limit::MenuItems); }

}  // namespace

void DrawItem(const MenuRec& menu, int item, bool highlighted) {
    // Item 0 holds the count and is not drawn, so a menu without a highlight (Selected 0) can pass
    // through SelectItem and the moves.
    if (item < 1 || item > Limit::MenuItems)
        return;
    SetCursorPos(menu.X1 + menu.Indent, menu.Y1 + 1 + item);
    if (highlighted)
        SetColors(SlotMap[SlotEntry::HighlightFg], SlotMap[SlotEntry::HighlightBg]);
    else
        SetColors(SlotMap[SlotEntry::Text], SlotMap[SlotEntry::Background]);
    char letter = static_cast<char>('A' - 1 + item);
    std::string text = std::string(1, letter) + ". " + menu.Items[static_cast<size_t>(item)];
    PutAt(CursorCol(), CursorRow(), text);
}

void SelectItem(MenuRec& menu, int item) {
    if (item == menu.Selected)
        return;
    // The old item is redrawn plain while Selected still names it; changing Selected first would
    // leave two items highlighted.
    DrawItem(menu, menu.Selected, false);
    menu.Selected = static_cast<uint8_t>(item);
    DrawItem(menu, item, true);
}

void MoveDown(MenuRec& menu) {
    int count = Shown(ItemCount(menu));
    if (count == 0)
        return;
    DrawItem(menu, menu.Selected, false);
    // In a menu of five, 5 goes to 1, and so does a highlight beyond the count; 0 also goes to 1.
    menu.Selected = static_cast<uint8_t>(menu.Selected >= count ? 1 : menu.Selected + 1);
    DrawItem(menu, menu.Selected, true);
}

void MoveUp(MenuRec& menu) {
    int count = Shown(ItemCount(menu));
    if (count == 0)
        return;
    DrawItem(menu, menu.Selected, false);
    // In a menu of five, 1 goes to 5; a highlight of 0 or one beyond the count also lands on the
    // last item.
    menu.Selected = static_cast<uint8_t>(menu.Selected <= 1 || menu.Selected > count ? count : menu.Selected - 1);
    DrawItem(menu, menu.Selected, true);
}

// IsPopup and the box must be set already, by ClearMenuItems and LayoutMenu. The frame goes first
// so that the title and items are written on top of it.
void DrawMenu(const MenuRec& menu) {
    if (menu.IsPopup)
        ZoomFrame(menu.X1, menu.X2, menu.Y1, menu.Y2);
    else
        DoubleFrame(menu.X1, menu.X2, menu.Y1, menu.Y2);
    DrawTitle(menu.Title, menu.Y1);
    int count = Shown(ItemCount(menu));
    for (int i = 1; i <= count; ++i)
        DrawItem(menu, i, i == menu.Selected);
}

void DrawShadow(const MenuRec& menu) {
    SetColors(SlotMap[SlotEntry::Plain], SlotMap[SlotEntry::Background]);
    // For a box of X1 = 24, X2 = 50, Y1 = 9, Y2 = 17 the shadow is column 53 in rows 10 to 17,
    // then row 18 from column 26 to 53, where the two strips meet.
    for (int row = menu.Y1 + 1; row <= menu.Y2; ++row)
        PutAt(menu.X2 + 3, row, "\xB1");
    for (int col = menu.X1 + 2; col <= menu.X2 + 3; ++col)
        PutAt(col, menu.Y2 + 1, "\xB1");
}

void MenuStatusBox(const MenuRec& menu) {
    if (menu.Id == MenuId::Main)
        StatusBox(0, 0, Msg::KeysMain);
    else if (menu.Id == MenuId::Services)
        StatusBox(0, 0, Msg::KeysServices);
    else
        StatusBox(0, 0, Msg::KeysPrevious);
}

void ShowMenu(MenuRec& menu) {
    // The texts and box are made once and then reused. Later changes to the texts need a new
    // LayoutMenu, and a menu filled at run time must bring its own layout and IsPopup, since a
    // filled Items[0] skips this step.
    if (!MenuBuilt(menu)) {
        ClearMenuItems(menu);
        BuildMenu(menu);
        LayoutMenu(menu);
    }
    // Tested only after the building, because ClearMenuItems sets the flag.
    if (menu.IsPopup) {
        PopupPalette();
        DrawMenu(menu);
    } else {
        NormalPalette();
        DrawMenu(menu);
        DrawShadow(menu);
        MenuStatusBox(menu);
    }
}

void CloseMenu(const MenuRec& menu) {
    if (menu.IsPopup)
        ShrinkFrame(menu.X1, menu.X2 + 2, menu.Y1, menu.Y2);
}

// Faithful: the version and the free memory of F5 are written into the header,
// where they stay until the header is drawn again.
void ShowVersion() {
    // These slots are given directly, not looked up in SlotMap as the menu drawing does.
    SetColors(Slot::Plain, Slot::Background);
    WriteCentered("Version " KM3_VERSION, 3);
}

// Loops until there is a key for the caller: Ctrl-V and F5 are dealt with here and never returned.
// F1 and F4 only mark the key with a Leave; the loops above act on it.
KeyPress GetKey() {
    for (;;) {
        uint8_t code = ReadKey();
        if (code == KeyCtrlV) {
            ShowVersion();
            continue;
        }
        // Letters come back in upper case, which ItemOfLetter relies on.
        if (code >= 'a' && code <= 'z')
            return KeyPress{static_cast<uint8_t>(code - 'a' + 'A'), false};
        if (code != 0)
            return KeyPress{code, false};
        // A code of 0 announces an extended key, whose scan code is the next byte read.
        KeyPress key{ReadKey(), true};
        switch (key.Code) {
        case Scan::F1:
            key.Global = Leave::ToMainMenu;
            break;
        case Scan::F4:
            key.Global = Leave::ToServices;
            // Set before menu 2 is shown; BuildMenu leaves this highlight as it is.
            Menu(MenuId::Services).Selected = ServicesItem::Exit;
            break;
        case Scan::F5:
            SetCursorPos(30, 3);
            PutText("Memory Availiable=" + std::to_string(MemoryAvailable()));
            // Goes on with the outer loop, not just out of the switch, so F5 is not returned.
            continue;
        default:
            break;
        }
        return key;
    }
}

MenuKey MenuKeyOf(const MenuRec& menu, const KeyPress& key, const MenuKeyRules& rules) {
    // Must come first: F1 and F4 are extended keys too and would otherwise end as a beep.
    if (Unwinds(key.Global))
        return MenuKey::Unwind;
    // Extended keys are settled apart from characters, since a scan code can equal a letter's
    // code: Up is 72 on the PC, as is 'H'.
    if (key.Extended) {
        if (key.Code == Scan::Up)
            return MenuKey::Up;
        if (key.Code == Scan::Down)
            return MenuKey::Down;
        if (key.Code == Scan::F2 && rules.Print != nullptr)
            return MenuKey::Print;
        // The test for 0 keeps an extended key of code 0 from matching a loop that has no key of
        // its own.
        if (key.Code == rules.OwnScan && rules.OwnScan != 0)
            return MenuKey::Own;
        return MenuKey::Beep;
    }
    if (key.Code == KeyEnter)
        return MenuKey::Enter;
    if (key.Code == KeyEsc)
        return MenuKey::Escape;
    if (ItemOfLetter(menu, key.Code) != 0)
        return MenuKey::Letter;
    return rules.BeepsOtherKeys ? MenuKey::Beep : MenuKey::Ignored;
}

MenuStep ReadMenuKey(MenuRec& menu, const MenuKeyRules& rules) {
    MenuStep step;
    step.Key = GetKey();
    step.Meaning = MenuKeyOf(menu, step.Key, rules);
    switch (step.Meaning) {
    case MenuKey::Up: MoveUp(menu); break;
    case MenuKey::Down: MoveDown(menu); break;
    case MenuKey::Print:
        // The first printout of a run asks for the printer, where F1 and F4 act too.
        if (Leave how = rules.Print(); Unwinds(how)) {
            // Both fields change, so the caller sees the same step as if F1 or F4 had been pressed
            // in the menu itself.
            step.Meaning = MenuKey::Unwind;
            step.Key.Global = how;
        }
        break;
    // The highlight moves before the step is returned, so after Letter as after Enter SelectedItem
    // gives the choice.
    case MenuKey::Letter: SelectItem(menu, ItemOfLetter(menu, step.Key.Code)); break;
    case MenuKey::Beep: Beep(); break;
    default: break;
    }
    return step;
}

// An Own step does not end this loop and is dropped; a caller with a key of its own has to loop
// over ReadMenuKey itself.
MenuStep ChooseFromMenu(MenuRec& menu, const MenuKeyRules& rules) {
    for (;;) {
        MenuStep step = ReadMenuKey(menu, rules);
        if (Chosen(step.Meaning) || step.Meaning == MenuKey::Escape || step.Meaning == MenuKey::Unwind)
            return step;
    }
}

}  // namespace km3
