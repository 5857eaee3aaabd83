#pragma once
// Printer output: the primitives every printout is made of, the check of the
// printer's status with its retries, the boxes that tell the user what goes on,
// the ESC that aborts a printout, and print screen. Printer trouble never stops the
// program: it shows a box and sets PrintFailed or PrintAborted, which the callers
// test between steps.

#include <array>
#include <cstdint>
#include <string_view>

namespace km3 {

// Shared state
extern bool PrintAborted;
extern bool PrintFailed;
extern bool CheckBoxShown;
extern bool NoTranslate;     // print screen sends the screen's characters untranslated
extern bool UseDosPrinter;   // characters go through the DOS printer output, without status
extern const std::array<uint8_t, 256> PrintTable;   // entries 0 to 15 print as blanks

// Operations
bool PrintingStopped();
uint8_t StatusError(uint8_t status);
void PrintChar(uint8_t c);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
void PrintLineEnd();
void PrintFormFeed();
void ShowCheckingPrinter();
void PrintScreen();

}
