#include "shell/actions.h"

#include "catalog/ids.h"
#include "catalog/marks.h"
#include "catalog/menutable.h"
#include "devices/devicelist.h"
#include "devices/family.h"
#include "devices/search.h"
#include "menus/menus.h"
#include "printing/document.h"
#include "printing/printerchoice.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "shell/startup.h"
#include "shell/usersettings.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

// A document of the fixed menus. One that is read from its file's first record
// without a heading block is opened whole, and the background is drawn again
// only when its page needed it.
Leave OpenFixedDocument(FixedDocument which) {
    const MenuDocument& document = MenuDocumentOf(which);
    std::string title = document.TitleMsg != 0 ? Message(document.TitleMsg) : std::string(document.Title);
    if (document.FirstRecord == 1 && document.HeadingLines == 0)
        return OpenDocument(document.File, title);
    return OpenDocumentAt(document.File, title, document.FirstRecord, document.HeadingLines);
}

// The full-screen menus 1 and 2 and the pop-ups reached from them. An action that
// ran a loop hands on how that loop ended, and the main loop makes the menu current
// that F1 or F4 asked for; otherwise the menu an action makes current stays.

// A loop ran over the main loop's menu, which is drawn again.
ActionEnd Ran(Leave how) { return {how, true}; }
// The action made another menu current, or changed the one on show.
constexpr ActionEnd DrawMenuAgain{Leave::Back, true};
// Nothing to draw again: the action put back what it drew over, or it beeped.
constexpr ActionEnd NothingToDraw{Leave::Back, false};

ActionEnd MainMenuAction(const MenuRec& menu, LoopMenus& menus) {
    switch (SelectedItem(menu)) {
    case MainItem::About: return Ran(OpenFixedDocument(FixedDocument::About));
    case MainItem::NewProducts: return Ran(OpenFixedDocument(FixedDocument::NewProducts));
    case MainItem::Categories:
        menus.CurMenu = MenuId::Categories;
        return DrawMenuAgain;
    // Mended: after a page or list left with F1 or F4 the menu those keys asked for
    // becomes current; the other ways out end in the main menu, where the searches
    // are chosen.
    case MainItem::DeviceSearch: return Ran(DeviceSearch());
    case MainItem::PartialSearch: return Ran(PartialDeviceSearch());
    default: Beep(); return NothingToDraw;
    }
}

// Menu 6, the device categories, over menu 1: the list of the chosen category, then
// menu 1 again beneath the category menu.
ActionEnd CategoryMenuAction(const MenuRec& menu) {
    std::string mark = CategoryMark(SelectedItem(menu));
    Leave how = CategoryList(DataFile::DeviceTable, mark);
    if (!Unwinds(how))
        ShowMenu(Menu(MenuId::Main));
    return Ran(how);
}

// Item 4 of the second menu: the literature request form on paper. The printing
// puts back what it drew over the screen itself.
ActionEnd PrintRequestForm() {
    Leave how = AskAndPrint([] { PrintDocument(DataFile::LiteratureRequest, 1, ""); });
    return {how, Unwinds(how)};
}

ActionEnd SecondMenuAction(const MenuRec& menu, LoopMenus& menus) {
    switch (SelectedItem(menu)) {
    case ServicesItem::Printer:
        menus.CurMenu = MenuId::Printer;
        return DrawMenuAgain;
    case ServicesItem::Families:
        BuildFamilyList();
        menus.CurMenu = MenuId::Families;
        return DrawMenuAgain;
    case ServicesItem::SalesOffices:
        menus.CurMenu = MenuId::SalesOffices;
        return DrawMenuAgain;
    case ServicesItem::RequestForm: return PrintRequestForm();
    case ServicesItem::DiskCopy: return Ran(OpenFixedDocument(FixedDocument::DiskCopy));
    case ServicesItem::Literature: return Ran(OpenFixedDocument(FixedDocument::Literature));
    case ServicesItem::Subscription: return Ran(OpenFixedDocument(FixedDocument::Subscription));
    case ServicesItem::Bbs: return Ran(OpenFixedDocument(FixedDocument::Bbs));
    case ServicesItem::Exit: ExitScreen();
    default: Beep(); return NothingToDraw;
    }
}

// Menu 10, the sales-office documents, opened over menu 2.
ActionEnd DocumentMenuAction(const MenuRec& menu) {
    Leave how = Leave::Back;
    switch (SelectedItem(menu)) {
    case SalesItem::NorthAmerica: how = OpenFixedDocument(FixedDocument::SalesNorthAmerica); break;
    case SalesItem::Europe: how = OpenFixedDocument(FixedDocument::SalesEurope); break;
    case SalesItem::Asia: how = OpenFixedDocument(FixedDocument::SalesAsia); break;
    default: break;
    }
    if (!Unwinds(how))
        ShowMenu(Menu(MenuId::Services));
    return Ran(how);
}

// Item k of the colour menu is scheme k. The menu F3 was pressed in is drawn again in
// the new colours; the main loop then draws the colour menu over it, or closes it
// after Enter.
ActionEnd ApplyColorScheme(const MenuRec& menu, const LoopMenus& menus) {
    SchemeNo = static_cast<uint8_t>(SelectedItem(menu));
    ShowBackground();
    CloseMenu(menu);
    ShowMenu(Menu(menus.ReturnMenu));
    return DrawMenuAgain;
}

ActionEnd StorePrinterChoice(const MenuRec& menu) {
    StorePrinterItem(SelectedItem(menu));
    return NothingToDraw;
}

}  // namespace

ActionEnd RunMenuAction(const MenuRec& menu, LoopMenus& menus) {
    switch (menu.Id) {
    case MenuId::Main: return MainMenuAction(menu, menus);
    case MenuId::Services: return SecondMenuAction(menu, menus);
    case MenuId::Colors: return ApplyColorScheme(menu, menus);
    case MenuId::Printer: return StorePrinterChoice(menu);
    case MenuId::Categories: return CategoryMenuAction(menu);
    case MenuId::Families:
        BuildFamilyMenu(SelectedText(menu));
        menus.CurMenu = MenuId::FamilyChoice;
        return DrawMenuAgain;
    case MenuId::FamilyChoice: return Ran(RunFamilyChoice(MenuId::Families));
    case MenuId::SalesOffices: return DocumentMenuAction(menu);
    default: Beep(); return NothingToDraw;
    }
}

}  // namespace km3
