#pragma once
// The printer choice, one for the whole run: what the settings file's first two
// bytes hold (the item last taken in the printer menu), whether the printer was
// asked for in this run, and whether that pop-up was left with ESC; and the one rule
// by which a printout asks for it. The first printout of a run asks for the printer
// with menu 4 as a pop-up over the screen; a letter there stores the choice as a
// letter in menu 4 of the main loop does.

#include <cstdint>
#include <functional>

#include "menus/menus.h"

namespace km3 {

// Records
struct PrinterChoice {
    uint8_t OptionA = 0;      // settings byte 1: 1 after item B, the screen's characters as they are
    uint8_t OptionB = 0;      // settings byte 2: 1 after item C, through the DOS printer output
    bool Chosen = false;      // asked for, or menu 4 left with Enter: F2 prints at once
    bool Cancelled = false;   // the pop-up was left with ESC: the next printout is skipped
};

// Operations
const PrinterChoice& CurrentPrinterChoice();
void ResetPrinterChoice();   // as a run starts: nothing asked for, both options 0
// The one way the options change: from the settings file, or by a letter in menu 4.
// Either byte is 1 or else 0.
void SetPrinterOptions(bool optionA, bool optionB);
// A letter of the printer menu, in the main loop or in the pop-up: item 2 sets the
// first option, item 3 the second, item 1 neither.
void StorePrinterItem(int item);
void MarkPrinterChosen();   // menu 4 left with Enter: nothing stored, and not asked for again
// The pop-up, unless the printer was asked for already (then Back): menu 4 over the
// screen until a choice or ESC (Back), or F1 or F4 (their Leave). A letter stores
// its choice; Enter keeps the stored one. Only the search box asks without printing; its ESC skips the next printout.
Leave AskForPrinter();
// Every printout that a key or a menu item asks for: the printer asked for first in a
// run, then print, unless the pop-up was last left with ESC: that skips this one
// printout. Back, or the Leave of F1 or F4 pressed in the pop-up, which prints nothing.
Leave AskAndPrint(const std::function<void()>& print);

}
