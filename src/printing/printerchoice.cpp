#include "printing/printerchoice.h"

#include "catalog/ids.h"
#include "screen/colors.h"
#include "screen/savestack.h"

namespace km3 {

namespace {

PrinterChoice Choice;

// Menu 4 over the screen until a choice or ESC (Back, and the next printout is
// skipped), or F1 or F4 (their Leave).
Leave PrinterPopup() {
    Choice.Chosen = true;
    MenuRec& menu = Menu(MenuId::Printer);
    SaveScreen();
    ShowMenu(menu);
    // F2 here only beeps, and a character without meaning does nothing.
    // Mended: F1 and F4 end the pop-up as they end every other loop.
    MenuStep step = ChooseFromMenu(menu, MenuKeyRules{.Print = nullptr, .BeepsOtherKeys = false});
    Choice.Cancelled = step.Meaning == MenuKey::Escape;
    // Mended: the pop-up is the printer menu, and its letter stores the choice as the
    // menu does in the main loop; Enter keeps the stored one there as here.
    if (step.Meaning == MenuKey::Letter)
        StorePrinterItem(SelectedItem(menu));
    if (step.Meaning == MenuKey::Unwind)
        DiscardCrt();
    else
        RestoreCrt();
    NormalPalette();
    return step.Meaning == MenuKey::Unwind ? step.Key.Global : Leave::Back;
}

// True once after the pop-up was left with ESC.
bool TakePrintCancel() {
    bool cancelled = Choice.Cancelled;
    Choice.Cancelled = false;
    return cancelled;
}

}  // namespace

const PrinterChoice& CurrentPrinterChoice() { return Choice; }

void ResetPrinterChoice() { Choice = PrinterChoice{}; }

void SetPrinterOptions(bool optionA, bool optionB) {
    Choice.OptionA = optionA ? 1 : 0;
    Choice.OptionB = optionB ? 1 : 0;
}

void StorePrinterItem(int item) {
    SetPrinterOptions(item == PrinterItem::PcCharacters, item == PrinterItem::ThroughDos);
}

void MarkPrinterChosen() { Choice.Chosen = true; }

Leave AskForPrinter() { return Choice.Chosen ? Leave::Back : PrinterPopup(); }

Leave AskAndPrint(const std::function<void()>& print) {
    if (Leave how = AskForPrinter(); Unwinds(how))
        return how;
    if (!TakePrintCancel())
        print();
    return Leave::Back;
}

}  // namespace km3
