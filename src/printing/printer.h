#pragma once
// Printer output: the primitives every printout is made of, the check of the
// printer's status with its retries, the boxes that tell the user what goes on,
// the ESC that aborts a printout, and print screen. Printer trouble never stops the
// program: it shows a box and sets PrintFailed or PrintAborted, which the callers
// test between steps. How characters go out is the printer choice's.

#include <array>
#include <cstdint>
#include <string_view>

#include "menus/menus.h"

namespace km3 {

// Shared state
// The outcome of the printout under way, which any screen may start and then tests
// between its steps; each printout clears both first.
extern bool PrintAborted;   // ESC was pressed while it ran
extern bool PrintFailed;    // a character found the printer not ready through all its sends
// A constant table, the same for every printout: the plain character that each
// screen character prints as; entries 0 to 15 print as blanks.
extern const std::array<uint8_t, 256> PrintTable;

// Operations
bool PrintingStopped();
uint8_t StatusError(uint8_t status);
void PrintChar(uint8_t c);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
void PrintLineEnd();
void PrintFormFeed();
void ShowCheckingPrinter();
// F2 where it prints the screen, as AskAndPrint prints: Back, or the Leave of F1 or
// F4 pressed in the printer pop-up.
Leave AskAndPrintScreen();

}
