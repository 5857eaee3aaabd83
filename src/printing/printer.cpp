#include "printing/printer.h"

#include <optional>
#include <string>

#include "catalog/pagetext.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printerchoice.h"
#include "screen/beep.h"
#include "screen/crtstate.h"
#include "screen/savestack.h"
#include "screen/textout.h"

namespace km3 {

bool PrintAborted = false;
bool PrintFailed = false;

namespace {

bool CheckBoxShown = false;   // the "Checking Printer" box is over the screen
std::optional<uint8_t> LastSent;   // the last byte the printer took in this printout

// Mended: the printer menu does what its items say: the second sends the screen's
// characters as they are, the third goes through the DOS printer output.
bool SendsUntranslated() { return CurrentPrinterChoice().OptionA == 1; }
bool UsesDosPrinter() { return CurrentPrinterChoice().OptionB == 1; }

// Counts the first send too: a byte that keeps failing without bit 0 is sent 11 times, with 100 ms
// after each, about 1.1 s in all.
constexpr int Sends = 11;
constexpr int RetryMs = 100;

std::array<uint8_t, 256> MakePrintTable() {
    std::array<uint8_t, 256> table{};
    table.fill(' ');
    for (int c = 32; c <= 126; ++c)
        table[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    auto set = [&](std::initializer_list<int> codes, char printed) {
        for (int c : codes)
            table[static_cast<size_t>(c)] = static_cast<uint8_t>(printed);
    };
    // This range must be filled before the sets below, which replace some of its entries: 186
    // becomes '|', 196 and 205 become '-'.
    for (int c = 180; c <= 218; ++c)
        table[static_cast<size_t>(c)] = '+';
    set({16, 26}, '>');
    set({17, 27}, '<');
    set({24, 30}, '^');
    set({25, 31}, 'v');
    set({128}, 'C');
    set({129, 150, 151, 163, 230}, 'u');
    set({130, 136, 137, 138}, 'e');
    set({131, 132, 133, 134, 160}, 'a');
    set({135}, 'c');
    set({139, 140, 141, 161}, 'i');
    set({142, 143}, 'A');
    set({144, 145, 146}, 'E');
    set({147, 148, 149, 162}, 'o');
    set({152}, 'y');
    set({153}, 'O');
    set({154}, 'U');
    set({164}, 'n');
    set({165}, 'N');
    set({168}, '?');
    set({169, 170}, '+');
    set({179, 186}, '|');
    set({196, 205}, '-');
    set({225}, 'B');
    set({248}, '.');
    return table;
}

void PollAbortKey() {
    uint8_t code = ReadKey();
    if (code == KeyEsc)
        PrintAborted = true;
    else
        Beep();
}

// The printer's status error after c went out, sent again while the printer is not
// ready: eleven sends in all, or one after a time-out.
uint8_t SendWithRetries(uint8_t c) {
    uint8_t error = 0;
    int tries = 0;
    do {
        error = StatusError(PrinterSendByte(c));
        if (error != 0) {
            if (error & 0x01)
                tries = Sends - 1;
            else
                WaitMs(RetryMs);
        }
        ++tries;
    } while (error != 0 && tries < Sends);
    if (error == 0)
        LastSent = c;
    return error;
}

// Mended: a printout cut with ESC still ends its line and its page, so the next one
// starts at the top of a new sheet. One the printer failed in gets nothing more, and
// one that sent nothing yet leaves no empty page.
void EndCutPrintout() {
    if (PrintFailed || !LastSent)
        return;
    if (*LastSent != 10 && *LastSent != 12)
        for (uint8_t c : {uint8_t{13}, uint8_t{10}})
            if (SendWithRetries(c) != 0)
                return;
    if (*LastSent != 12)
        SendWithRetries(12);
}

// Faithful: the box also follows an ESC that aborted the printout, and a second ESC
// closes it, as it closes the box of a printer that failed.
void ShowNotReady() {
    SaveScreen();
    HideCursor();
    SetTextColor(0);
    // Mended: the notice has a frame of its own, so that over a menu it reads as a box
    // and not as words written into the menu's frame.
    PutAt(28, 6, "\xDA" + std::string(22, '\xC4') + "\xBF");
    PutAt(28, 7, "\xB3 PRINTER IS NOT READY \xB3");
    PutAt(28, 8, "\xB3  Press ESC to Abort  \xB3");
    PutAt(28, 9, "\xC0" + std::string(22, '\xC4') + "\xD9");
    Beep();
    while (ReadKey() != KeyEsc) {
    }
    RestoreCrt();
    EndCutPrintout();
    PrinterJobEnd();
}

void BiosPrintChar(uint8_t c) {
    // Once a printout has stopped, its primitives send nothing and show no box again.
    if (PrintingStopped())
        return;
    if (KeyWaiting())
        PollAbortKey();
    uint8_t error = 0;
    if (!PrintingStopped())
        error = SendWithRetries(c);
    if (error != 0)
        PrintFailed = true;
    if (CheckBoxShown) {
        RestoreCrt();
        CheckBoxShown = false;
    }
    if (PrintingStopped())
        ShowNotReady();
}

void DosPrintChar(uint8_t c) {
    if (CheckBoxShown) {
        RestoreCrt();
        CheckBoxShown = false;
    }
    DosPrinterOutput(c);
    LastSent = c;
}

}  // namespace

const std::array<uint8_t, 256> PrintTable = MakePrintTable();

bool PrintingStopped() { return PrintAborted || PrintFailed; }

// Gives 0 just when bit 4 is set and bits 0, 3, 5 and 7 are clear; the other bits are ignored.
// 0x50 gives 0, 0x11 gives 0x01, and 0 gives 0x10.
uint8_t StatusError(uint8_t status) { return static_cast<uint8_t>((status & 0xB9) ^ 0x10); }

void PrintChar(uint8_t c) {
    if (UsesDosPrinter())
        DosPrintChar(c);
    else
        BiosPrintChar(c);
}

namespace {

// Mended: for the plain ASCII printer a text's characters outside ASCII print as the
// screen's do, through the table; only the PC character set takes them as they are.
uint8_t PrintedForm(uint8_t c) { return c >= 127 && !SendsUntranslated() ? PrintTable[c] : c; }

}  // namespace

void PrintText(std::string_view text) {
    for (char c : text) {
        if (PrintingStopped())
            return;
        if (!IsControlByte(c))
            PrintChar(PrintedForm(static_cast<uint8_t>(c)));
    }
}

void PrintLine(std::string_view text) {
    PrintText(text);
    if (!PrintingStopped())
        PrintLineEnd();
}

void PrintLineEnd() {
    if (!PrintingStopped())
        PrintChar(13);
    if (!PrintingStopped())
        PrintChar(10);
}

void PrintFormFeed() { PrintChar(12); }

void ShowCheckingPrinter() {
    // Whatever a stopped printout left for the spooler goes before this one starts.
    PrinterJobEnd();
    LastSent.reset();
    CheckBoxShown = true;
    SaveScreen();
    SetTextBackground(15);
    SetTextColor(128);
    PutAt(30, 6, std::string(20, ' '));
    PutAt(30, 7, "  Checking Printer  ");
    PutAt(30, 8, std::string(20, ' '));
}

namespace {

// Every cell of the screen, row by row, read back through the cursor.
void PrintScreen() {
    ShowCheckingPrinter();
    PrintAborted = false;
    PrintFailed = false;
    PrinterInitialise();
    for (int row = 1; row <= 25 && !PrintingStopped(); ++row) {
        for (int col = 1; col <= 80 && !PrintingStopped(); ++col) {
            SetCursorPos(col, row);
            uint8_t ch = ReadCharAtCursor();
            if (!SendsUntranslated())
                ch = PrintTable[ch];
            PrintChar(ch);
        }
        if (!PrintingStopped())
            PrintLineEnd();
    }
    if (!PrintingStopped())
        PrintFormFeed();
}

}  // namespace

Leave AskAndPrintScreen() { return AskAndPrint(PrintScreen); }

}  // namespace km3
