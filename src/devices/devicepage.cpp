#include "devices/devicepage.h"

#include <string>

#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "screen/savestack.h"
#include "texts/texts.h"

namespace km3 {

bool FromRelatedPage = false;

namespace {

constexpr uint8_t DeviceMenu = 5;
constexpr uint8_t FamilyMenu = 9;

}  // namespace

void ResetDevicePage() {
    CurrentDevice = DeviceRecord{};
    InDeviceList = false;
    HasFamilyMenu = false;
    FromRelatedPage = false;
}

void OpenDevicePage(std::string_view line, uint8_t listFile) {
    bool fromRelated = FromRelatedPage;
    FromRelatedPage = false;
    bool backToList = InDeviceList || fromRelated;
    CurrentDevice.Heading1 = DeviceRow(1);
    CurrentDevice.Heading2 = DeviceRow(2);
    CurrentDevice.Line = std::string(line);
    CurrentDevice.ListFile = listFile;
    SaveScreen();
    ShowBackground();
    std::string name = GetField(CurrentDevice.Line, 1);
    BuildFamilyMenu(name);

    CurMenu = DeviceMenu;
    ClearMenuItems();
    BuildMenu();
    SetTitle(name);
    if (HasFamilyMenu) {
        SetItemCount(5);
        SetItem(GetText(60, 1), 5);
    }
    LayoutMenu();

    bool redraw = true;
    bool leftWithEsc = false;
    for (;;) {
        if (redraw) {
            ShowMenu();
            redraw = false;
        }
        uint8_t key = 0;
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            break;
        if (extended) {
            if (key == 60)
                PrintScreen();
            else if (key == 80)
                MoveDown();
            else if (key == 72)
                MoveUp();
            else
                Beep();
        } else if (key == 13 || (key > 64 && key - 64 <= ItemCount())) {
            redraw = true;
            if (key != 13)
                SelectItem(key - 64);
            if (CurMenu == DeviceMenu)
                RunDeviceChoice();
            else if (CurMenu == FamilyMenu)
                RunFamilyChoice(redraw, DeviceMenu);
            if (F1Pressed || F4Pressed)
                break;
        } else if (key == 27 && CurMenu == FamilyMenu) {
            CurMenu = DeviceMenu;
            redraw = true;
        } else if (key == 27) {
            leftWithEsc = true;
            break;
        } else {
            Beep();
        }
    }
    if (leftWithEsc && backToList)
        RestoreCrt();
    else
        DiscardCrt();
}

void RunDeviceChoice() {
    std::string name = GetField(CurrentDevice.Line, 1);
    switch (SelectedItem()) {
    case 1: ShowOverview(name); break;
    case 2: ShowSpecifications(); break;
    case 3: ShowLiterature(name); break;
    case 4: ShowRelatedSolutions(name); break;
    case 5: CurMenu = FamilyMenu; break;
    default: Beep(); break;
    }
}

void NoEntryNotice(std::string_view what) {
    SetTextColor(0);
    SetTextBackground(7);
    std::string block(what.size() + 14, ' ');
    for (int row = 5; row <= 8; ++row)
        WriteCentered(block, row);
    WriteCentered("There is no " + std::string(what), 6);
    WriteCentered("for this device, press ESC.", 7);
    do {
        Beep();
    } while (ReadKey() != 27);
}

}  // namespace km3
