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

// The full-screen menus 1 and 2 and the pop-ups reached from them. Each action
// returns whether the main loop draws the current menu again; one that ends in a
// global key makes the menu that key asked for current.

bool MainMenuAction(const MenuRec& menu, LoopMenus& menus) {
    switch (SelectedItem(menu)) {
    case MainItem::About:
        menus.CurMenu = MenuAfter(OpenFixedDocument(FixedDocument::About), menus.CurMenu);
        break;
    case MainItem::NewProducts:
        menus.CurMenu = MenuAfter(OpenFixedDocument(FixedDocument::NewProducts), menus.CurMenu);
        break;
    case MainItem::Categories: menus.CurMenu = MenuId::Categories; break;
    // Mended: after a page or list left with F1 or F4 the menu those keys asked for
    // stays current; only the other ways out end in the main menu.
    case MainItem::DeviceSearch: menus.CurMenu = MenuAfter(DeviceSearch(), MenuId::Main); break;
    case MainItem::PartialSearch: menus.CurMenu = MenuAfter(PartialDeviceSearch(), MenuId::Main); break;
    default: Beep(); return false;
    }
    return true;
}

// Menu 6, the device categories, over menu 1: the list of the chosen category, then
// menu 1 again beneath the category menu.
bool CategoryMenuAction(const MenuRec& menu, LoopMenus& menus) {
    std::string mark = CategoryMark(SelectedItem(menu));
    Leave how = CategoryList(DataFile::DeviceTable, mark);
    if (Unwinds(how))
        menus.CurMenu = MenuAfter(how, menus.CurMenu);
    else
        ShowMenu(Menu(MenuId::Main));
    return true;
}

// Item 4 of the second menu: the literature request form on paper. The printing
// puts back what it drew over the screen itself.
bool PrintRequestForm(LoopMenus& menus) {
    Leave how = AskAndPrint([] { PrintDocument(DataFile::LiteratureRequest, 1, ""); });
    if (!Unwinds(how))
        return false;
    menus.CurMenu = MenuAfter(how, menus.CurMenu);
    return true;
}

bool SecondMenuAction(const MenuRec& menu, LoopMenus& menus) {
    Leave how = Leave::Back;
    switch (SelectedItem(menu)) {
    case ServicesItem::Printer: menus.CurMenu = MenuId::Printer; break;
    case ServicesItem::Families:
        BuildFamilyList();
        menus.CurMenu = MenuId::Families;
        break;
    case ServicesItem::SalesOffices: menus.CurMenu = MenuId::SalesOffices; break;
    case ServicesItem::RequestForm: return PrintRequestForm(menus);
    case ServicesItem::DiskCopy: how = OpenFixedDocument(FixedDocument::DiskCopy); break;
    case ServicesItem::Literature: how = OpenFixedDocument(FixedDocument::Literature); break;
    case ServicesItem::Subscription: how = OpenFixedDocument(FixedDocument::Subscription); break;
    case ServicesItem::Bbs: how = OpenFixedDocument(FixedDocument::Bbs); break;
    case ServicesItem::Exit: ExitScreen();
    default: Beep(); return false;
    }
    menus.CurMenu = MenuAfter(how, menus.CurMenu);
    return true;
}

// Menu 10, the sales-office documents, opened over menu 2.
bool DocumentMenuAction(const MenuRec& menu, LoopMenus& menus) {
    Leave how = Leave::Back;
    switch (SelectedItem(menu)) {
    case SalesItem::NorthAmerica: how = OpenFixedDocument(FixedDocument::SalesNorthAmerica); break;
    case SalesItem::Europe: how = OpenFixedDocument(FixedDocument::SalesEurope); break;
    case SalesItem::Asia: how = OpenFixedDocument(FixedDocument::SalesAsia); break;
    default: break;
    }
    if (Unwinds(how))
        menus.CurMenu = MenuAfter(how, menus.CurMenu);
    else
        ShowMenu(Menu(MenuId::Services));
    return true;
}

// Item k of the colour menu is scheme k. The menu F3 was pressed in is drawn again in
// the new colours; the main loop then draws the colour menu over it, or closes it
// after Enter.
bool ApplyColorScheme(const MenuRec& menu, const LoopMenus& menus) {
    SchemeNo = static_cast<uint8_t>(SelectedItem(menu));
    ShowBackground();
    CloseMenu(menu);
    ShowMenu(Menu(menus.ReturnMenu));
    return true;
}

bool StorePrinterChoice(const MenuRec& menu) {
    int item = SelectedItem(menu);
    SetPrinterOptions(item == PrinterItem::PcCharacters, item == PrinterItem::ThroughDos);
    return false;
}

}  // namespace

bool RunMenuAction(const MenuRec& menu, LoopMenus& menus) {
    switch (menu.Id) {
    case MenuId::Main: return MainMenuAction(menu, menus);
    case MenuId::Services: return SecondMenuAction(menu, menus);
    case MenuId::Colors: return ApplyColorScheme(menu, menus);
    case MenuId::Printer: return StorePrinterChoice(menu);
    case MenuId::Categories: return CategoryMenuAction(menu, menus);
    case MenuId::Families:
        BuildFamilyMenu(SelectedText(menu));
        menus.CurMenu = MenuId::FamilyChoice;
        return true;
    case MenuId::FamilyChoice:
        menus.CurMenu = MenuAfter(RunFamilyChoice(MenuId::Families), menus.CurMenu);
        return true;
    case MenuId::SalesOffices: return DocumentMenuAction(menu, menus);
    default: Beep(); return false;
    }
}

}  // namespace km3
