// Related solutions: for each line of a device (one per category), a page of the
// devices that belong with it, from the category's and the type's sections of
// Related.Pro. A pointer picks a listed device, whose page opens nested inside;
// inside a nested page the related solutions are a plain page.

#include <algorithm>
#include <cctype>

#include "catalog/related.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

std::string OuterDeviceLine;
uint8_t RelatedCount = 0;
uint16_t RelatedFirst = 0;
uint8_t PointerRow = 6;

namespace {

constexpr uint8_t RelatedFile = 14;
constexpr uint8_t TopRelatedMenu = 7;
constexpr uint8_t NestedRelatedMenu = 11;
constexpr uint8_t DeviceMenuNo = 5;
constexpr int FirstPointerRow = 6;
constexpr int LastPointerRow = 19;
constexpr int PointerCol = 5;
constexpr int NameCol = 6;

uint8_t OuterMenuCount = 4;

bool Nested() { return !OuterDeviceLine.empty(); }

void DrawPointer(char ch) {
    SetColors(6, 5);
    PutAt(PointerCol, PointerRow, std::string(1, ch));
}

void BuildRelatedMenu(std::string_view name) {
    SetTitle("Related Solutions");
    DeviceRun run = FindRun(LoadedRecords(DeviceFile), name);
    RelatedCount = 0;
    RelatedFirst = static_cast<uint16_t>(run.First);
    for (int i = run.First; i < run.First + run.Items; ++i) {
        std::string record = GetText(static_cast<uint16_t>(i), DeviceFile);
        ++RelatedCount;
        size_t tilde = record.find('~');
        int c = (tilde != std::string::npos && tilde + 1 < record.size() && std::isdigit(static_cast<unsigned char>(record[tilde + 1])))
                    ? record[tilde + 1] - '0'
                    : 0;
        SetItem(GetText(static_cast<uint16_t>(34 + c), 1), RelatedCount);
    }
}

// The word that begins the screen row at the pointer.
std::string PointedWord() {
    std::string word;
    for (int col = NameCol; col <= ScreenCols; ++col) {
        SetCursorPos(col, PointerRow);
        char ch = static_cast<char>(ReadCharAtCursor());
        if (ch == ' ')
            break;
        word += ch;
    }
    return word;
}

void ReadPointedDevice() {
    OuterDeviceLine = CurrentDevice.Line;
    uint8_t keptCount = RelatedCount;
    uint16_t keptFirst = RelatedFirst;
    std::string word = PointedWord();
    std::string line;
    for (uint32_t r = 3; r <= TextCount(DeviceFile) && !word.empty(); ++r) {
        std::string record = GetText(static_cast<uint16_t>(r), DeviceFile);
        if (record.compare(0, word.size(), word) == 0) {
            line = record;
            break;
        }
    }
    // Mended: a pointed word that begins no device line opens nothing.
    if (line.empty()) {
        OuterDeviceLine.clear();
        Beep();
        return;
    }
    BlankMark(line, line.find('~'));
    FromRelatedPage = true;
    OpenDevicePage(line, 0);
    if (!F1Pressed && !F4Pressed) {
        CurrentDevice.Line = OuterDeviceLine;
        RelatedCount = keptCount;
        RelatedFirst = keptFirst;
        std::string name = GetField(CurrentDevice.Line, 1);
        BuildFamilyMenu(name);
        CurMenu = DeviceMenuNo;
        SetTitle(name);
        SetItemCount(OuterMenuCount);
        if (OuterMenuCount == 5)
            SetItem(GetText(60, 1), 5);
        LayoutMenu();
    }
    OuterDeviceLine.clear();
}

void RelatedPageKeys(TextPage& page) {
    ShowPage(page);
    PointerRow = FirstPointerRow;
    DrawPointer('\x10');
    for (;;) {
        uint8_t key = 0;
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            return;
        if (!extended) {
            if (key == 27)
                return;
            if (key == 13)
                ReadPointedDevice();
            else
                Beep();
            if (F1Pressed || F4Pressed)
                return;
            continue;
        }
        switch (key) {
        case 60: PrintScreen(); break;
        case 71:
        case 79:
            // Mended: Home and End put the pointer on the first row of the page they
            // show, as PgUp and PgDn do.
            DrawPointer(' ');
            key == 71 ? FirstPage(page) : LastPage(page);
            PointerRow = FirstPointerRow;
            DrawPointer('\x10');
            break;
        case 73:
        case 81:
            key == 73 ? PrevPage(page) : NextPage(page);
            if (!PageAtEdge) {
                PointerRow = FirstPointerRow;
                DrawPointer('\x10');
            }
            break;
        case 72:
            if (PointerRow == FirstPointerRow) {
                PrevPage(page);
                if (!PageAtEdge) {
                    PointerRow = LastPointerRow;
                    while (!RowShowsDevice(PointerRow) && PointerRow > FirstPointerRow)
                        --PointerRow;
                }
            } else {
                DrawPointer(' ');
                --PointerRow;
            }
            DrawPointer('\x10');
            break;
        case 80:
            if (!RowShowsDevice(PointerRow + 1)) {
                NextPage(page);
                if (!PageAtEdge)
                    PointerRow = FirstPointerRow;
            } else {
                DrawPointer(' ');
                ++PointerRow;
            }
            DrawPointer('\x10');
            break;
        default: Beep(); break;
        }
    }
}

void ShowRelatedPage(std::string_view name, int item) {
    std::string line = GetText(static_cast<uint16_t>(RelatedFirst + item - 1), DeviceFile);
    RelatedKeys keys = RelatedKeysOf(line);
    const std::string& key1 = keys.Category;
    const std::string& key2 = keys.Type;
    uint16_t first1 = FindSection(key1);
    uint16_t first2 = FindSection(key2);
    // Mended: a line whose keys have no section shows nothing.
    if (first1 == 0 && first2 == 0) {
        Beep();
        return;
    }
    TextPage page = CreatePage("Related Solutions for " + std::string(name));
    uint16_t nextSlot = 1;
    if (first1 != 0)
        AppendDocument(page, RelatedFile, nextSlot, first1, 3);
    if (first2 != 0)
        AppendDocument(page, RelatedFile, nextSlot, first2, 3);
    if (Nested())
        ViewPage(page);
    else
        RelatedPageKeys(page);
    ReleasePage(page);
    ShowBackground();
}

bool RelatedMenuChoice(int& item) {
    ShowMenu();
    for (;;) {
        uint8_t key = 0;
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            return false;
        if (extended) {
            if (key == 72)
                MoveUp();
            else if (key == 80)
                MoveDown();
            else if (key == 60)
                PrintScreen();
            else
                Beep();
        } else if (key > 64 && key - 64 <= ItemCount()) {
            SelectItem(key - 64);
            item = key - 64;
            return true;
        } else if (key == 13) {
            item = SelectedItem();
            return true;
        } else if (key == 27) {
            return false;
        } else {
            Beep();
        }
    }
}

}  // namespace

uint16_t FindSection(std::string_view key) {
    return static_cast<uint16_t>(FindSection(LoadedRecords(RelatedFile), key));
}

bool RowShowsDevice(int row) {
    if (row < 1 || row > ScreenRows)
        return false;
    SetCursorPos(NameCol, row);
    uint8_t ch = ReadCharAtCursor();
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
}

void ShowRelatedSolutions(std::string_view name) {
    uint8_t relatedMenu = NestedRelatedMenu;
    if (!Nested()) {
        CurMenu = DeviceMenuNo;
        OuterMenuCount = static_cast<uint8_t>(ItemCount());
        relatedMenu = TopRelatedMenu;
    }
    CurMenu = relatedMenu;
    ClearMenuItems();
    BuildRelatedMenu(name);
    if (RelatedCount > 1) {
        SetItemCount(RelatedCount);
        SetSelected(1);
        LayoutMenu();
    }
    bool left = false;
    if (RelatedCount == 0) {
        // Mended: a name that no device line holds has no related solutions.
        Beep();
    } else {
        for (;;) {
            int item = 1;
            if (RelatedCount > 1 && !RelatedMenuChoice(item)) {
                left = true;
                break;
            }
            ShowRelatedPage(name, item);
            if (RelatedCount <= 1 || F1Pressed || F4Pressed)
                break;
            CurMenu = DeviceMenuNo;
            ShowMenu();
            CurMenu = relatedMenu;
        }
    }
    bool globalKey = F1Pressed || F4Pressed;
    if (RelatedCount > 1 && !globalKey && left) {
        CurMenu = relatedMenu;
        CloseMenu();
    }
    uint8_t kept = CurMenu;
    CurMenu = relatedMenu;
    ClearMenu();
    CurMenu = kept;
    if (!globalKey)
        CurMenu = DeviceMenuNo;
}

}  // namespace km3
