#include "shell/actions.h"

#include "catalog/ids.h"
#include "catalog/menutable.h"
#include "devices/devicelist.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "devices/search.h"
#include "menus/menus.h"
#include "printing/document.h"
#include "printing/printer.h"
#include "screen/colors.h"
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
// returns whether the main loop draws the current menu again.

bool MainMenuAction(const MenuRec& menu) {
    switch (SelectedItem(menu)) {
    case MainItem::About: OpenFixedDocument(FixedDocument::About); break;
    case MainItem::NewProducts: OpenFixedDocument(FixedDocument::NewProducts); break;
    case MainItem::Categories: CurMenu = MenuId::Categories; break;
    case MainItem::DeviceSearch: DeviceSearch(); break;
    case MainItem::PartialSearch: PartialDeviceSearch(); break;
    default: Beep(); return false;
    }
    return true;
}

// Menu 6, the device categories, over menu 1: the list of the chosen category, then
// menu 1 again beneath the category menu.
bool CategoryMenuAction(const MenuRec& menu) {
    std::string mark = "~" + std::to_string(SelectedItem(menu));
    if (!Unwinds(CategoryList(DataFile::DeviceTable, mark)))
        ShowMenu(Menu(MenuId::Main));
    return true;
}

// Item 4 of the second menu: the literature request form on paper. The printing
// puts back what it drew over the screen itself.
bool PrintRequestForm() {
    Leave how = PrinterChosen ? Leave::Back : PrinterPopup();
    if (Unwinds(how))
        return true;
    if (PrintCancel) {
        PrintCancel = false;
        return false;
    }
    PrintDocument(DataFile::LiteratureRequest, 1, "");
    return false;
}

bool SecondMenuAction(const MenuRec& menu) {
    switch (SelectedItem(menu)) {
    case ServicesItem::Printer: CurMenu = MenuId::Printer; break;
    case ServicesItem::Families:
        BuildFamilyList();
        CurMenu = MenuId::Families;
        break;
    case ServicesItem::SalesOffices: CurMenu = MenuId::SalesOffices; break;
    case ServicesItem::RequestForm: return PrintRequestForm();
    case ServicesItem::DiskCopy: OpenFixedDocument(FixedDocument::DiskCopy); break;
    case ServicesItem::Literature: OpenFixedDocument(FixedDocument::Literature); break;
    case ServicesItem::Subscription: OpenFixedDocument(FixedDocument::Subscription); break;
    case ServicesItem::Bbs: OpenFixedDocument(FixedDocument::Bbs); break;
    case ServicesItem::Exit: ExitScreen();
    default: Beep(); return false;
    }
    return true;
}

// Menu 10, the sales-office documents, opened over menu 2.
bool DocumentMenuAction(const MenuRec& menu) {
    Leave how = Leave::Back;
    switch (SelectedItem(menu)) {
    case SalesItem::NorthAmerica: how = OpenFixedDocument(FixedDocument::SalesNorthAmerica); break;
    case SalesItem::Europe: how = OpenFixedDocument(FixedDocument::SalesEurope); break;
    case SalesItem::Asia: how = OpenFixedDocument(FixedDocument::SalesAsia); break;
    default: break;
    }
    if (!Unwinds(how))
        ShowMenu(Menu(MenuId::Services));
    return true;
}

// Item k of the colour menu is scheme k. The menu F3 was pressed in is drawn again in
// the new colours; the main loop then draws the colour menu over it, or closes it
// after Enter.
bool ApplyColorScheme(const MenuRec& menu) {
    SchemeNo = static_cast<uint8_t>(SelectedItem(menu));
    ShowBackground();
    CloseMenu(menu);
    ShowMenu(Menu(ReturnMenu));
    return true;
}

bool StorePrinterChoice(const MenuRec& menu) {
    int item = SelectedItem(menu);
    PrinterOptionA = item == PrinterItem::PcCharacters ? 1 : 0;
    PrinterOptionB = item == PrinterItem::ThroughDos ? 1 : 0;
    // Mended: the printer menu does what its items say: the second sends the
    // screen's characters as they are, the third goes through the DOS printer output.
    NoTranslate = item == PrinterItem::PcCharacters;
    UseDosPrinter = item == PrinterItem::ThroughDos;
    return false;
}

}  // namespace

void ApplyPrinterOptions() {
    NoTranslate = PrinterOptionA == 1;
    UseDosPrinter = PrinterOptionB == 1;
}

bool RunMenuAction(const MenuRec& menu) {
    switch (menu.Id) {
    case MenuId::Main: return MainMenuAction(menu);
    case MenuId::Services: return SecondMenuAction(menu);
    case MenuId::Colors: return ApplyColorScheme(menu);
    case MenuId::Printer: return StorePrinterChoice(menu);
    case MenuId::Categories: return CategoryMenuAction(menu);
    case MenuId::Families:
        BuildFamilyMenu(SelectedText(menu));
        CurMenu = MenuId::FamilyChoice;
        return true;
    case MenuId::FamilyChoice:
        RunFamilyChoice(MenuId::Families);
        return true;
    case MenuId::SalesOffices: return DocumentMenuAction(menu);
    default: Beep(); return false;
    }
}

}  // namespace km3
