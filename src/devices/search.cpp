#include "devices/search.h"

#include "devices/devicelist.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "screen/colors.h"
#include "screen/crtstate.h"
#include "texts/texts.h"

namespace km3 {

std::string SearchKey;
uint16_t SearchRecord = 0;

namespace {

constexpr int InputCol = 30;
constexpr int InputRow = 21;
constexpr int InputLastCol = 51;   // the box's inner blank column follows

void OpenSearchBox(std::string_view title) {
    PopupPalette();
    ZoomFrame(25, 51, 20, 22);
    DrawTitle(title, 20);
}

// Mended: after a page or list left with F1 or F4 the menu those keys asked for
// stays current; only the other ways out end in the main menu.
void BackToMainMenu() {
    if (!F1Pressed && !F4Pressed)
        CurMenu = 1;
}

}  // namespace

bool ReadPartNumber() {
    int x = InputCol;
    SearchKey.clear();
    ShowCursor();
    uint8_t key = 0;
    for (;;) {
        SetCursorPos(x, InputRow);
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            break;
        if (extended)
            continue;
        if (key == 13 || key == 27) {
            if (key == 13 && SearchKey.empty()) {
                Beep();
                continue;
            }
            break;
        }
        if (key == 8) {
            if (!SearchKey.empty())
                SearchKey.pop_back();
            if (x > InputCol) {
                --x;
                PutAt(x, InputRow, " ");
            }
        } else if (key >= 32 && key <= 126) {
            // Mended: the input ends at the box's right edge.
            if (x > InputLastCol) {
                Beep();
                continue;
            }
            SearchKey += static_cast<char>(key);
            PutAt(x, InputRow, std::string(1, static_cast<char>(key)));
            ++x;
        }
    }
    HideCursor();
    return !F1Pressed && !F4Pressed && key == 13;
}

bool FindExact() {
    for (SearchRecord = 3; SearchRecord <= TextCount(DeviceFile); ++SearchRecord)
        if (DeviceName(GetText(SearchRecord, DeviceFile)) == SearchKey)
            return true;
    return false;
}

bool FindPartial() {
    bool found = false;
    RowCount = 0;
    DeviceRows.resize(3);
    for (uint32_t r = 3; r <= TextCount(DeviceFile); ++r) {
        SearchRecord = static_cast<uint16_t>(r);
        std::string t = GetText(SearchRecord, DeviceFile);
        size_t p = t.find('~');
        // A line without a mark has no name to search.
        if (p == std::string::npos)
            continue;
        BlankMark(t, p);
        std::string name = t.substr(0, p);
        if (name.find(SearchKey) != std::string::npos && t != DeviceRow(RowCount + 2u)) {
            found = true;
            ++RowCount;
            SetDeviceRow(RowCount + 2u, std::move(t));
        }
    }
    return found;
}

bool AskPartialSearch() {
    SetColors(4, 5);
    Beep();
    for (int row = 20; row <= 22; ++row) {
        SetCursorPos(1, row);
        ClearToEndOfLine();
    }
    WriteCentered(GetText(56, 1), 20);
    WriteCentered(GetText(55, 1), 21);
    uint8_t answer = 0;
    for (;;) {
        answer = ReadKey();
        if (answer >= 'a' && answer <= 'z')
            answer = static_cast<uint8_t>(answer - 'a' + 'A');
        if (answer == 13 || answer == 'Y' || answer == 'N')
            break;
        Beep();
    }
    for (int row = 20; row <= 21; ++row) {
        SetCursorPos(1, row);
        ClearToEndOfLine();
    }
    return answer != 'N';
}

void DeviceSearch() {
    for (;;) {
        OpenSearchBox("Device Search");
        if (!ReadPartNumber())
            break;
        if (FindExact()) {
            std::string t = GetText(SearchRecord, DeviceFile);
            BlankMark(t, t.find('~'));
            BuildColumns(DeviceFile);
            OpenDevicePage(t, 0);
            BackToMainMenu();
            break;
        }
        if (AskPartialSearch()) {
            PartialDeviceSearch();
            break;
        }
    }
    NormalPalette();
}

void PartialDeviceSearch() {
    for (;;) {
        OpenSearchBox("Partial Device Search");
        if (!ReadPartNumber())
            break;
        if (FindPartial()) {
            BuildColumns(DeviceFile);
            DeviceList(DeviceFile);
            BackToMainMenu();
            break;
        }
        Beep();
        SetColors(4, 5);
        WriteCentered(GetText(66, 1), 19);
    }
    NormalPalette();
}

}  // namespace km3
