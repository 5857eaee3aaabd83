#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "archive/hugefile.h"
#include "catalog/ids.h"
#include "logo/logo.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "printing/printerchoice.h"
#include "screen/beep.h"
#include "screen/crtstate.h"
#include "screen/savestack.h"
#include "screen/textout.h"
#include "shell/actions.h"
#include "shell/usersettings.h"
#include "texts/texts.h"

namespace km3 {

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
        // Mended: a run-time failure, which has no message of its own on the screen,
        // is named on standard error with its report line.
        if (end.ExitCode != 1 || end.FailSegment != 0 || end.FailOffset != 0)
            HoldDetail("km3: stopped by run-time failure " + std::to_string(end.ExitCode) + "; the report line reads:" +
                       numbers);
    }
}

// Where each menu goes back to with ESC; 0 for none.
uint8_t ParentMenu(uint8_t menu, const LoopMenus& menus) {
    using namespace MenuId;
    switch (menu) {
    case Main: return Services;
    case Services: return Main;
    case Colors: return menus.ReturnMenu;
    case Printer: return Services;
    case Categories: return Main;
    case Families: return Services;
    case FamilyChoice: return Families;
    case SalesOffices: return Services;
    default: return 0;
    }
}

// A check of debug builds (and of any build compiled with KM3_CHECK_SAVESTACK):
// whenever a main menu is current at the top of a pass, every screen saved below
// it has been put back or dropped. A screen left on the stack there would be put
// back over a later screen or make a later restore find the wrong one.
#if !defined(NDEBUG) || defined(KM3_CHECK_SAVESTACK)
void CheckSaveStack(uint8_t curMenu) {
    if ((curMenu == MenuId::Main || curMenu == MenuId::Services) && SaveStackDepth() != 0) {
        std::fprintf(stderr, "km3: debug check: %zu saved screens left on the stack at main menu %d\n",
                     SaveStackDepth(), static_cast<int>(curMenu));
        std::abort();
    }
}
#else
void CheckSaveStack(uint8_t) {}
#endif

// ESC in the main loop's menu: back to the menu it was opened from; true when the
// main loop draws that one.
bool BackToParent(const MenuRec& menu, LoopMenus& menus) {
    uint8_t parent = ParentMenu(menu.Id, menus);
    if (parent == 0) {
        Beep();
        return false;
    }
    CloseMenu(menu);
    if (menu.Id == MenuId::Main)
        Menu(MenuId::Services).Selected = ServicesItem::Exit;
    menus.CurMenu = parent;
    return true;
}

// What one key does in the main loop's menu. The menu F1 or F4 asks for is the main
// loop's to make current.
ActionEnd MainLoopKey(MenuRec& menu, LoopMenus& menus) {
    // F3 opens the colour menu over any menu of the main loop.
    static const MenuKeyRules Rules{.Print = AskAndPrintScreen, .BeepsOtherKeys = true, .OwnScan = Scan::F3};
    MenuStep step = ReadMenuKey(menu, Rules);
    switch (step.Meaning) {
    case MenuKey::Unwind:
        // F1 and F4, also from inside the printer pop-up of F2.
        return {step.Key.Global, true};
    case MenuKey::Own: return {Leave::Back, OpenSchemeMenu(menus)};
    case MenuKey::Enter:
        // Faithful: Enter in the printer menu closes it without storing the highlighted
        // choice; only a letter stores one.
        if (menu.Id == MenuId::Printer) {
            menus.CurMenu = MenuId::Services;
            MarkPrinterChosen();
            return {Leave::Back, true};
        }
        [[fallthrough]];
    case MenuKey::Letter: {
        ActionEnd end = RunMenuAction(menu, menus);
        // Enter keeps the colour scheme and closes its menu; a letter leaves the menu
        // open to try the next scheme.
        if (step.Meaning == MenuKey::Enter && menus.CurMenu == MenuId::Colors) {
            menus.CurMenu = menus.ReturnMenu;
            return {end.How, false};
        }
        return end;
    }
    case MenuKey::Escape: return {Leave::Back, BackToParent(menu, menus)};
    default: return {};   // a move, a printout or a beep
    }
}

}  // namespace

bool OpenSchemeMenu(LoopMenus& menus) {
    if (menus.CurMenu == MenuId::Colors) {
        Beep();
        return false;
    }
    menus.ReturnMenu = menus.CurMenu;
    menus.CurMenu = MenuId::Colors;
    return true;
}

uint8_t MenuAfter(Leave how, uint8_t otherwise) {
    switch (how) {
    case Leave::ToMainMenu: return MenuId::Main;
    case Leave::ToServices: return MenuId::Services;
    default: return otherwise;
    }
}

void MainLoop(LoopMenus menus) {
    ShowBackground();
    bool redraw = true;
    for (;;) {
        CheckSaveStack(menus.CurMenu);
        MenuRec& menu = Menu(menus.CurMenu);
        if (redraw)
            ShowMenu(menu);
        ActionEnd end = MainLoopKey(menu, menus);
        // F1 and F4, in the main loop or in any loop below it, end here.
        menus.CurMenu = MenuAfter(end.How, menus.CurMenu);
        redraw = end.Redraw;
    }
}

namespace {

// The catalogue's name for a display that shows one: its title, else the archive's name.
std::string CatalogueName() {
    std::string title = Message(Msg::CatalogueTitle);
    size_t first = title.find_first_not_of(' ');
    if (first != std::string::npos)
        return title.substr(first);
    size_t slash = DataPath.find_last_of('/');
    return (slash == std::string::npos ? DataPath : DataPath.substr(slash + 1)) + ".DAT";
}

}  // namespace

void RunProgram() {
    // Console services are up (StartPlatform).
    StartSaveStack();
    StartGraphics();
    StartHugeFile();
    RegisterEndStep(ExitHandler);
    OpenBigFile("KM3");
    ResetMenus();
    ResetPrinterChoice();
    ReadSettings();
    SaveCrtState();
    ShowLogo();
    LoadDataFiles();
    NameCatalogue(CatalogueName());
    CloseGraphics();
    SetVideoMode(3);
    HideCursor();
    MainLoop();
}

}  // namespace km3
