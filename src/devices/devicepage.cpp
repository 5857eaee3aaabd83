/*
 * Runs one device's page: opening it saves the screen, fills CurrentDevice, builds the menu and
 * reads keys until ESC or a global key ends it. The choices take the device from CurrentDevice,
 * not from arguments, so that record has to be filled before the key loop starts. The Leave value
 * passed back tells the caller whether this page alone closes or the screens around it unwind too.
 */
#include "devices/devicepage.h"

#include <string>

#include "catalog/ids.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "screen/savestack.h"
#include "texts/texts.h"

namespace km3 {

namespace {

// The device menu, or the family menu over it, until ESC in the device menu or a
// global key.
Leave DevicePageKeys() {
    const MenuKeyRules rules{.Print = PrintScreen};
    uint8_t shown = MenuId::DevicePage;
    bool redraw = true;
    for (;;) {
        MenuRec& menu = Menu(shown);
        if (redraw) {
            ShowMenu(menu);
            redraw = false;
        }
        MenuStep step = ReadMenuKey(menu, rules);
        if (step.Meaning == MenuKey::Unwind)
            return step.Key.Global;
        if (Chosen(step.Meaning)) {
            redraw = true;
            // The device choice gets shown by reference: Families sets it to the family menu and
            // returns Stay, so the next round draws that menu instead.
            Leave how =
                shown == MenuId::DevicePage ? RunDeviceChoice(shown) : RunFamilyChoice(MenuId::DevicePage);
            if (Unwinds(how))
                return how;
        } else if (step.Meaning == MenuKey::Escape) {
            if (shown == MenuId::DevicePage)
                return Leave::Back;
            shown = MenuId::DevicePage;
            redraw = true;
        }
    }
}

}  // namespace

void ResetDevicePage() {
    CurrentDevice = DeviceRecord{};
    InDeviceList = false;
    HasFamilyMenu = false;
}

Leave OpenDevicePage(std::string_view line, uint8_t listFile, bool fromRelated) {
    bool backToList = InDeviceList || fromRelated;
    CurrentDevice.Heading1 = DeviceRow(1);
    CurrentDevice.Heading2 = DeviceRow(2);
    // A copy of its own, since the device list passes one of its rows and SelectCategory refills
    // those.
    CurrentDevice.Line = std::string(line);
    CurrentDevice.ListFile = listFile;
    SaveScreen();
    ShowBackground();
    std::string name = GetField(CurrentDevice.Line, 1);
    BuildFamilyMenu(name);

    MenuRec& menu = Menu(MenuId::DevicePage);
    ClearMenuItems(menu);
    BuildMenu(menu);
    SetTitle(menu, name);
    if (HasFamilyMenu) {
        SetItemCount(menu, DeviceItem::Families);
        SetItem(menu, Message(Msg::FamilyTables), DeviceItem::Families);
    }
    LayoutMenu(menu);

    // A list or a related page is shown again exactly as it was; any other caller
    // draws its own screen.
    Leave how = DevicePageKeys();
    // Exactly one of the two calls answers the SaveScreen above. A global key discards even a
    // list's screen, because the list closes as well.
    if (how == Leave::Back && backToList)
        RestoreCrt();
    else
        DiscardCrt();
    return how;
}

Leave RunDeviceChoice(uint8_t& shownMenu) {
    std::string name = GetField(CurrentDevice.Line, 1);
    switch (SelectedItem(Menu(MenuId::DevicePage))) {
    case DeviceItem::Overview: return ShowOverview(name);
    case DeviceItem::Specifications: return ShowSpecifications();
    case DeviceItem::Literature: return ShowLiterature(name);
    case DeviceItem::Related: return ShowRelatedSolutions(name);
    case DeviceItem::Families:
        shownMenu = MenuId::FamilyChoice;
        return Leave::Stay;
    default:
        Beep();
        return Leave::Stay;
    }
}

void NoEntryNotice(std::string_view what) {
    SetTextColor(0);
    SetTextBackground(7);
    // Two blanks wider than the first sentence, whose fixed part has 12 characters: a what of 16
    // gives 28 in a block of 30.
    std::string block(what.size() + 14, ' ');
    for (int row = 5; row <= 8; ++row)
        WriteCentered(block, row);
    WriteCentered("There is no " + std::string(what), 6);
    WriteCentered("for this device, press ESC.", 7);
    // Read straight from the keyboard: no global key acts here.
    do {
        // Sounds once on entry and again after each key other than ESC.
        Beep();
    } while (ReadKey() != KeyEsc);
}

}  // namespace km3
