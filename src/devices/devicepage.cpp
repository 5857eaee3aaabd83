#include "devices/devicepage.h"

#include <string>

#include "catalog/ids.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/beep.h"
#include "screen/savestack.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

// The device menu, or the family menu over it, until ESC in the device menu or a
// global key.
Leave DevicePageKeys(DevicePage& page) {
    const MenuKeyRules rules{.Print = AskAndPrintScreen};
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
            Leave how = shown == MenuId::DevicePage ? RunDeviceChoice(page, shown)
                                                    : RunFamilyChoice(MenuId::DevicePage);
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

// A list or a related page is shown again exactly as it was; any other caller
// draws its own screen.
Leave RunDevicePage(DevicePage& page) {
    bool backToCaller = page.ListFile != 0 || page.Nested;
    SaveScreen();
    ShowBackground();
    MenuRec& menu = Menu(MenuId::DevicePage);
    ClearMenuItems(menu);
    BuildMenu(menu);
    BuildDeviceMenus(page);
    Leave how = DevicePageKeys(page);
    if (how == Leave::Back && backToCaller)
        RestoreCrt();
    else
        DiscardCrt();
    return how;
}

// The page of a device line under the heading rows and columns it is shown with.
DevicePage PageOfLine(std::string_view heading1, std::string_view heading2, const ColumnStarts& columns,
                      std::string_view line) {
    DevicePage page;
    page.Heading1 = std::string(heading1);
    page.Heading2 = std::string(heading2);
    page.ColumnStart = columns;
    page.Line = std::string(line);
    page.Name = GetField(page.ColumnStart, page.Line, 1);
    return page;
}

}  // namespace

DevicePage DevicePageOf(const TableView& table, std::string_view line, uint8_t listFile) {
    DevicePage page =
        PageOfLine(DeviceRow(table, HeadingRow1), DeviceRow(table, HeadingRow2), table.ColumnStart, line);
    page.ListFile = listFile;
    return page;
}

Leave OpenDevicePage(const TableView& table, std::string_view line, uint8_t listFile) {
    DevicePage page = DevicePageOf(table, line, listFile);
    return RunDevicePage(page);
}

Leave OpenNestedPage(const DevicePage& outer, std::string_view line) {
    DevicePage page = PageOfLine(outer.Heading1, outer.Heading2, outer.ColumnStart, line);
    page.Nested = true;
    Leave how = RunDevicePage(page);
    // The nested page built menus 5 and 9 for its own device.
    if (!Unwinds(how))
        BuildDeviceMenus(outer);
    return how;
}

// The title and the family item go over the fixed items that a page puts into the
// device menu as it opens.
// Faithful: an outer page taking its menus back keeps the highlight where the nested
// page left it, and any item past its own count that the nested page added.
void BuildDeviceMenus(const DevicePage& page) {
    bool hasFamilyMenu = BuildFamilyMenu(page.Name);
    MenuRec& menu = Menu(MenuId::DevicePage);
    SetTitle(menu, page.Name);
    SetItemCount(menu, hasFamilyMenu ? DeviceItem::Families : DeviceItem::Related);
    if (hasFamilyMenu)
        SetItem(menu, Message(Msg::FamilyTables), DeviceItem::Families);
    LayoutMenu(menu);
}

Leave RunDeviceChoice(DevicePage& page, uint8_t& shownMenu) {
    switch (SelectedItem(Menu(MenuId::DevicePage))) {
    case DeviceItem::Overview: return ShowOverview(page);
    case DeviceItem::Specifications: return ShowSpecifications(page);
    case DeviceItem::Literature: return ShowLiterature(page);
    case DeviceItem::Related: return ShowRelatedSolutions(page);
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
