#include "shell/actions.h"

#include "menus/menus.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "shell/startup.h"
#include "shell/usersettings.h"
#include "devices/devicelist.h"
#include "devices/family.h"
#include "devices/search.h"
#include "printing/document.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

// The full-screen menus 1 and 2 and the pop-ups reached from them. Items whose
// pages this program does not show yet only beep.
std::string Message(uint16_t msgNo) { return GetText(msgNo, 1); }

void MainMenuAction() {
    RedrawMenu = true;
    switch (SelectedItem()) {
    case 1: OpenDocument(4, Message(2)); break;
    case 2: OpenDocument(24, Message(64)); break;
    case 3: CurMenu = 6; break;
    case 4: DeviceSearch(); break;
    case 5: PartialDeviceSearch(); break;
    default:
        RedrawMenu = false;
        Beep();
        break;
    }
}

// Menu 6, the device categories, over menu 1: the list of the chosen category.
void CategoryMenuAction() {
    RedrawMenu = true;
    std::string mark = "~" + std::to_string(SelectedItem());
    CategoryList(7, mark);
    if (!F1Pressed && !F4Pressed) {
        CurMenu = 1;
        ShowMenu();
        CurMenu = 6;
    }
}

// Item 4 of the second menu: the literature request form on paper.
void PrintRequestForm() {
    if (!PrinterChosen)
        PrinterPopup();
    RedrawMenu = false;
    if (F1Pressed || F4Pressed) {
        RedrawMenu = true;
        return;
    }
    if (PrintCancel) {
        PrintCancel = false;
        return;
    }
    PrintDocument(8, 1, "");
}

void SecondMenuAction() {
    RedrawMenu = true;
    switch (SelectedItem()) {
    case 1: CurMenu = 4; break;
    case 2: BuildFamilyList(); break;
    case 3: CurMenu = 10; break;
    case 4: PrintRequestForm(); break;
    case 5: OpenDocument(13, "Disk Copy Instructions"); break;
    case 6: OpenDocumentAt(16, "Technical Literature", 2, 1); break;
    case 7: OpenDocument(17, "Free Subscription Service"); break;
    case 8: OpenDocument(18, "Bulletin Board Service"); break;
    case 9: ExitScreen();
    default:
        RedrawMenu = false;
        Beep();
        break;
    }
}

// Menu 10, the sales-office documents, opened over menu 2.
void DocumentMenuAction() {
    RedrawMenu = true;
    switch (SelectedItem()) {
    case 1: OpenDocumentAt(6, Message(61), 1, 1); break;
    case 2: OpenDocumentAt(5, Message(62), 1, 1); break;
    case 3: OpenDocumentAt(23, Message(63), 1, 1); break;
    default: break;
    }
    if (!F1Pressed && !F4Pressed) {
        CurMenu = 2;
        ShowMenu();
        CurMenu = 10;
    }
}

void ApplyColorScheme() {
    RedrawMenu = true;
    SchemeNo = static_cast<uint8_t>(SelectedItem());
    ShowBackground();
    CloseMenu();
    CurMenu = ReturnMenu;
    ShowMenu();
    CurMenu = 3;
}

void StorePrinterChoice() {
    RedrawMenu = false;
    int item = SelectedItem();
    PrinterOptionA = item == 2 ? 1 : 0;
    PrinterOptionB = item == 3 ? 1 : 0;
    // Mended: the printer menu does what its items say: the second sends the
    // screen's characters as they are, the third goes through the DOS printer output.
    NoTranslate = item == 2;
    UseDosPrinter = item == 3;
}

}  // namespace

void ApplyPrinterOptions() {
    NoTranslate = PrinterOptionA == 1;
    UseDosPrinter = PrinterOptionB == 1;
}

void RunMenuAction(uint8_t menu) {
    switch (menu) {
    case 1: MainMenuAction(); break;
    case 2: SecondMenuAction(); break;
    case 3: ApplyColorScheme(); break;
    case 4: StorePrinterChoice(); break;
    case 6: CategoryMenuAction(); break;
    case 8:
        RedrawMenu = true;
        BuildFamilyMenu(SelectedText());
        break;
    case 9: RunFamilyChoice(RedrawMenu, 8); break;
    case 10: DocumentMenuAction(); break;
    default: Beep(); break;
    }
}

}  // namespace km3
