#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "archive/hugefile.h"
#include "devices/devicepage.h"
#include "logo/logo.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "screen/savestack.h"
#include "shell/actions.h"
#include "shell/usersettings.h"
#include "texts/texts.h"

namespace km3 {

bool RedrawMenu = true;
uint8_t LastKey = 0;
uint8_t ReturnMenu = 0;

namespace {

// The report line of a failure: the failure place and the exit code, each right
// aligned in eight columns, on row 24.
void ExitHandler(const ProgramEnd& end) {
    if (end.ExitCode > 0) {
        SetVideoMode(3);
        RestoreCrtState();
        // Mended: the stop's own message is written again above the report line; the
        // text mode set here would otherwise have wiped it before it could be read.
        SetCursorPos(1, 1);
        for (const auto& line : HeldMessages()) {
            NewLine();
            WriteLine(line);
        }
        SetCursorPos(18, 24);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, "%8u%8u%8d", static_cast<unsigned>(end.FailSegment),
                      static_cast<unsigned>(end.FailOffset), end.ExitCode);
        PutText(numbers);
        SetCursorPos(1, 25);
    }
}

// Where each menu goes back to with ESC; 0 for none.
uint8_t ParentMenu(uint8_t menu) {
    switch (menu) {
    case 1: return 2;
    case 2: return 1;
    case 3: return ReturnMenu;
    case 4: return 2;
    case 6: return 1;
    case 8: return 2;
    case 9: return 8;
    case 10: return 2;
    default: return 0;
    }
}

// A check of debug builds (and of any build compiled with KM3_CHECK_SAVESTACK):
// whenever a main menu is current at the top of a pass, every screen saved below
// it has been put back or dropped. A screen left on the stack there would be put
// back over a later screen or make a later restore find the wrong one.
#if !defined(NDEBUG) || defined(KM3_CHECK_SAVESTACK)
void CheckSaveStack() {
    if ((CurMenu == 1 || CurMenu == 2) && SaveStackDepth() != 0) {
        std::fprintf(stderr, "km3: debug check: %zu saved screens left on the stack at main menu %d\n",
                     SaveStackDepth(), static_cast<int>(CurMenu));
        std::abort();
    }
}
#else
void CheckSaveStack() {}
#endif

}  // namespace

void OpenSchemeMenu() {
    if (CurMenu == 3) {
        Beep();
        return;
    }
    RedrawMenu = true;
    ReturnMenu = CurMenu;
    CurMenu = 3;
}

void MainLoop() {
    ShowBackground();
    for (;;) {
        CheckSaveStack();
        if (RedrawMenu)
            ShowMenu();
        bool extended = GetKey(LastKey);
        if (F1Pressed || F4Pressed) {
            // F1 and F4 (also from inside the printer pop-up of F2): GetKey has made
            // the menu they name current.
            RedrawMenu = true;
        } else if (extended) {
            RedrawMenu = false;
            switch (LastKey) {
            case 72: MoveUp(); break;
            case 80: MoveDown(); break;
            case 60: PrintScreen(); break;
            case 61: OpenSchemeMenu(); break;
            default: Beep(); break;
            }
        } else if (LastKey == 13 && CurMenu == 4) {
            CurMenu = 2;
            RedrawMenu = true;
            PrinterChosen = true;
        } else if (LastKey == 13 || (LastKey > 64 && LastKey - 64 <= ItemCount())) {
            RedrawMenu = false;
            if (LastKey != 13)
                SelectItem(LastKey - 64);
            RunMenuAction(CurMenu);
            if (LastKey == 13 && CurMenu == 3) {
                RedrawMenu = false;
                CurMenu = ReturnMenu;
            }
        } else if (LastKey == 27) {
            uint8_t parent = ParentMenu(CurMenu);
            if (parent == 0) {
                RedrawMenu = false;
                Beep();
            } else {
                RedrawMenu = true;
                CloseMenu();
                if (CurMenu == 1)
                    MenuTable[2].Selected = 9;
                CurMenu = parent;
            }
        } else {
            Beep();
            RedrawMenu = false;
        }
    }
}

void RunProgram() {
    // Console services are up (StartPlatform).
    StartSaveStack();
    StartGraphics();
    StartHugeFile();
    RegisterEndStep(ExitHandler);
    OpenBigFile("KM3");
    ResetMenus();
    ResetDevicePage();
    ReadSettings();
    SaveCrtState();
    ShowLogo();
    LoadDataFiles();
    CloseGraphics();
    SetVideoMode(3);
    HideCursor();
    MainLoop();
}

}  // namespace km3
