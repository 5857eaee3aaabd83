/*
 * Runs the two part number searches, which share one input box and its key loop. An exact hit
 * opens the device page directly; a miss offers the partial search, which collects matching rows
 * into a table and hands it to the device list. Both searches ask again after a miss that leads
 * nowhere, and end with the Leave of whatever closed them. The box switches to the pop-up palette,
 * so each search restores the normal one on its way out.
 */
#include "devices/search.h"

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/marks.h"
#include "catalog/search.h"
#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printerchoice.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "screen/frames.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr int InputCol = 30;
constexpr int InputRow = 21;
constexpr int InputLastCol = InputCol + Limit::SearchKeyLength - 1;   // the box's inner blank column follows

void OpenSearchBox(std::string_view title) {
    PopupPalette();
    ZoomFrame(25, 51, 20, 22);
    DrawTitle(title, 20);
}

// Mended: blanks round a part number are no part of it, and a part number of blanks
// alone is refused as an empty one is.
std::string WithoutOuterBlanks(const std::string& typed) {
    // For " AB 1 " first is 1 and the last non-blank is 4, so 4 characters are kept: "AB 1". Inner
    // blanks stay.
    size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return typed.substr(first, typed.find_last_not_of(' ') - first + 1);
}

PartNumberInput AskPartNumber(std::string_view title) {
    OpenSearchBox(title);
    return ReadPartNumber();
}

}  // namespace

// Reads keys until Enter, ESC or a global key. The column x and the typed text grow and shrink
// together, so x is where the next character goes. Other extended keys are ignored without a beep.
PartNumberInput ReadPartNumber() {
    int x = InputCol;
    std::string partNumber;
    ShowCursor();
    KeyPress key;
    for (;;) {
        SetCursorPos(x, InputRow);
        key = GetKey();
        // Faithful: the first F2 of a run asks for the printer here too, though the
        // box prints nothing.
        if (key.Extended && key.Code == Scan::F2)
            if (Leave how = AskForPrinter(); Unwinds(how))
                key.Global = how;
        // This test comes after the F2 branch so that it also catches a Leave from the printer
        // question, stored there in key.Global.
        if (Unwinds(key.Global))
            break;
        if (key.Extended)
            continue;
        if (key.Code == KeyEnter || key.Code == KeyEsc) {
            // Blanks alone count as empty; what was typed stays in the box and can be edited
            // further.
            if (key.Code == KeyEnter && WithoutOuterBlanks(partNumber).empty()) {
                Beep();
                continue;
            }
            break;
        }
        if (key.Code == KeyBackspace) {
            if (!partNumber.empty())
                partNumber.pop_back();
            // Stepping back first puts x on the last character typed, which the blank then wipes
            // out.
            if (x > InputCol) {
                --x;
                PutAt(x, InputRow, " ");
            }
        } else if (key.Code >= KeySpace && key.Code <= '~') {
            // Mended: the input ends at the box's right edge.
            if (x > InputLastCol) {
                Beep();
                continue;
            }
            partNumber += static_cast<char>(key.Code);
            PutAt(x, InputRow, std::string(1, static_cast<char>(key.Code)));
            ++x;
        }
    }
    HideCursor();
    // The global key is tested first, since its Leave must reach the caller whatever the key code
    // is. ESC gives the default result: no part number, and Back.
    if (Unwinds(key.Global))
        return {std::nullopt, key.Global};
    if (key.Code != KeyEnter)
        return {};
    return {WithoutOuterBlanks(partNumber), Leave::Stay};
}

uint16_t FindExact(std::string_view key) {
    return static_cast<uint16_t>(FindExactRecord(LoadedRecords(DataFile::DeviceTable), key));
}

// The rows go in without headings or column starts; the caller runs BuildColumns once it knows
// there are rows.
TableView FindPartial(std::string_view key) {
    TableView table;
    for (PartialHit& hit : FindPartialRows(LoadedRecords(DataFile::DeviceTable), key))
        AddRow(table, std::move(hit.Row));
    return table;
}

// Clears the rows the search box stood on and asks there. Enter counts as yes; other keys than
// Enter, Y and N beep and the question stays.
bool AskPartialSearch() {
    SetColors(Slot::Emphasis, Slot::Background);
    Beep();
    for (int row = 20; row <= 22; ++row) {
        SetCursorPos(1, row);
        ClearToEndOfLine();
    }
    WriteCentered(Message(Msg::DeviceNotFound), 20);
    WriteCentered(Message(Msg::OfferPartialSearch), 21);
    uint8_t answer = 0;
    for (;;) {
        answer = ReadKey();
        // Folds small letters to capitals, so y and n answer as well.
        if (answer >= 'a' && answer <= 'z')
            answer = static_cast<uint8_t>(answer - 'a' + 'A');
        if (answer == KeyEnter || answer == 'Y' || answer == 'N')
            break;
        Beep();
    }
    for (int row = 20; row <= 21; ++row) {
        SetCursorPos(1, row);
        ClearToEndOfLine();
    }
    return answer != 'N';
}

Leave DeviceSearch() {
    Leave how = Leave::Back;
    for (;;) {
        PartNumberInput input = AskPartNumber("Device Search");
        if (!input.PartNumber) {
            how = input.How;
            break;
        }
        if (uint16_t record = FindExact(*input.PartNumber); record != 0) {
            std::string t = GetText(record, DataFile::DeviceTable);
            // The device page expects its line with the category mark already blanked.
            t = WithMarkBlanked(std::move(t));
            TableView table;
            BuildColumns(table, DataFile::DeviceTable);
            // List file 0 says that no device list is beneath the page.
            how = OpenDevicePage(table, t, 0);
            break;
        }
        // After N the loop goes round and opens the box again for another part number.
        if (AskPartialSearch()) {
            how = PartialDeviceSearch();
            break;
        }
    }
    NormalPalette();
    return how;
}

Leave PartialDeviceSearch() {
    Leave how = Leave::Back;
    for (;;) {
        PartNumberInput input = AskPartNumber("Partial Device Search");
        if (!input.PartNumber) {
            how = input.How;
            break;
        }
        if (TableView table = FindPartial(*input.PartNumber); table.RowCount > 0) {
            // Adding the headings now does not disturb the rows found, which start at entry 3.
            BuildColumns(table, DataFile::DeviceTable);
            how = DeviceList(table, DataFile::DeviceTable);
            break;
        }
        Beep();
        SetColors(Slot::Emphasis, Slot::Background);
        // Row 19 lies just above the box, whose frame begins at row 20 when it is opened again.
        WriteCentered(Message(Msg::NoPartialMatch), 19);
    }
    NormalPalette();
    return how;
}

}  // namespace km3
