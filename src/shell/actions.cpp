#include "shell/actions.h"

#include "menus/menus.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "shell/startup.h"
#include "shell/usersettings.h"

namespace km3 {

namespace {

// The full-screen menus 1 and 2 and the pop-ups reached from them. Items whose
// pages this program does not show yet only beep.
void MainMenuAction() {
    switch (SelectedItem()) {
    case 3:
        RedrawMenu = true;
        CurMenu = 6;
        break;
    default:
        Beep();
        break;
    }
}

void SecondMenuAction() {
    switch (SelectedItem()) {
    case 1:
        RedrawMenu = true;
        CurMenu = 4;
        break;
    case 3:
        RedrawMenu = true;
        CurMenu = 10;
        break;
    case 9:
        ExitScreen();
    default:
        Beep();
        break;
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
    // The printer menu does what its items say: the second sends the screen's
    // characters as they are, the third goes through the DOS printer output.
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
    default: Beep(); break;
    }
}

}  // namespace km3
