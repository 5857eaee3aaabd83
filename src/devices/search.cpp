/*
 * Asks for a part number in a box near the foot of the screen and opens what it finds.
 * DeviceSearch looks for an exact record and opens its page; failing that, it offers a partial
 * search, which puts its hits into DeviceRows and hands over to the device list. Both build the
 * columns from the device table's headings before they open anything, because the layout is shared
 * state. ESC or a global key in the box ends either search.
 */
#include "devices/search.h"

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/search.h"
#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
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

std::optional<std::string> AskPartNumber(std::string_view title) {
    OpenSearchBox(title);
    return ReadPartNumber();
}

// Mended: after a page or list left with F1 or F4 the menu those keys asked for
// stays current; only the other ways out end in the main menu.
void BackToMainMenu(Leave how) {
    if (!Unwinds(how))
        CurMenu = MenuId::Main;
}

}  // namespace

// Gives no value when ESC or a global key ends the input; Enter on an empty input only beeps. x
// keeps step with the length of partNumber: after three characters it is 33, and Backspace takes
// both back by one.
std::optional<std::string> ReadPartNumber() {
    int x = InputCol;
    std::string partNumber;
    ShowCursor();
    KeyPress key;
    for (;;) {
        SetCursorPos(x, InputRow);
        key = GetKey();
        if (Unwinds(key.Global))
            break;
        // For an extended key Code is a scan code, which the tests below could mistake for a
        // character.
        if (key.Extended)
            continue;
        if (key.Code == KeyEnter || key.Code == KeyEsc) {
            if (key.Code == KeyEnter && partNumber.empty()) {
                Beep();
                continue;
            }
            break;
        }
        if (key.Code == KeyBackspace) {
            if (!partNumber.empty())
                partNumber.pop_back();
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
    if (Unwinds(key.Global) || key.Code != KeyEnter)
        return std::nullopt;
    return partNumber;
}

uint16_t FindExact(std::string_view key) {
    return static_cast<uint16_t>(FindExactRecord(LoadedRecords(DataFile::DeviceTable), key));
}

bool FindPartial(std::string_view key) {
    RowCount = 0;
    // Drops the rows of an earlier list but keeps entries 1 and 2 for the headings; the first hit,
    // with RowCount 1, lands in entry 3.
    DeviceRows.resize(3);
    for (PartialHit& hit : FindPartialRows(LoadedRecords(DataFile::DeviceTable), key)) {
        ++RowCount;
        SetDeviceRow(RowCount + 2u, std::move(hit.Row));
    }
    return RowCount > 0;
}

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
    // Enter counts as yes, like Y.
    return answer != 'N';
}

void DeviceSearch() {
    while (std::optional<std::string> partNumber = AskPartNumber("Device Search")) {
        if (uint16_t record = FindExact(*partNumber); record != 0) {
            std::string t = GetText(record, DataFile::DeviceTable);
            BlankMark(t, t.find('~'));
            BuildColumns(DataFile::DeviceTable);
            BackToMainMenu(OpenDevicePage(t, 0, false));
            break;
        }
        // Answering no leads back to the top of the loop and an empty box; after a yes this search
        // ends, whatever the partial one found.
        if (AskPartialSearch()) {
            PartialDeviceSearch();
            break;
        }
    }
    // OpenSearchBox switched to the popup palette; each way out of the loop comes through here.
    NormalPalette();
}

void PartialDeviceSearch() {
    while (std::optional<std::string> partNumber = AskPartNumber("Partial Device Search")) {
        if (FindPartial(*partNumber)) {
            BuildColumns(DataFile::DeviceTable);
            BackToMainMenu(DeviceList(DataFile::DeviceTable));
            break;
        }
        Beep();
        SetColors(Slot::Emphasis, Slot::Background);
        WriteCentered(Message(Msg::NoPartialMatch), 19);
    }
    NormalPalette();
}

}  // namespace km3
