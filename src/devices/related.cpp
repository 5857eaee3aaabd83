// Related solutions: for each line of a device (one per category), a page of the
// devices that belong with it, from the category's and the type's sections of
// Related.Pro. A pointer picks a listed device, whose page opens nested inside;
// inside a nested page the related solutions are a plain page.

#include <algorithm>
#include <cctype>

#include "catalog/ids.h"
#include "catalog/related.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

std::string OuterDeviceLine;

namespace {

constexpr int FirstPointerRow = 6;
constexpr int LastPointerRow = 19;
constexpr int PointerCol = 5;
constexpr int NameCol = 6;

// The run of the device shown: the items of its related menu. A nested page's run
// replaces it for a while; ReadPointedDevice puts it back.
uint8_t RelatedCount = 0;
uint16_t RelatedFirst = 0;
uint8_t OuterMenuCount = 4;   // the top-level device menu's items, for rebuilding it after a nested page

bool Nested() { return !OuterDeviceLine.empty(); }

void DrawPointer(int row, char ch) {
    SetColors(Slot::Marker, Slot::Background);
    PutAt(PointerCol, row, std::string(1, ch));
}

void BuildRelatedMenu(MenuRec& menu, std::string_view name) {
    SetTitle(menu, "Related Solutions");
    DeviceRun run = FindRun(LoadedRecords(DataFile::DeviceTable), name);
    RelatedCount = 0;
    RelatedFirst = static_cast<uint16_t>(run.First);
    for (int i = run.First; i < run.First + run.Items; ++i) {
        std::string record = GetText(static_cast<uint16_t>(i), DataFile::DeviceTable);
        ++RelatedCount;
        size_t tilde = record.find('~');
        int c = (tilde != std::string::npos && tilde + 1 < record.size() && std::isdigit(static_cast<unsigned char>(record[tilde + 1])))
                    ? record[tilde + 1] - '0'
                    : 0;
        SetItem(menu, Message(Msg::CategoryName(c)), RelatedCount);
    }
}

// The word that begins the screen row of the pointer.
std::string PointedWord(int pointerRow) {
    std::string word;
    for (int col = NameCol; col <= ScreenCols; ++col) {
        SetCursorPos(col, pointerRow);
        char ch = static_cast<char>(ReadCharAtCursor());
        if (ch == ' ')
            break;
        word += ch;
    }
    return word;
}

// Enter on a related page: the page of the device pointed at, nested inside the
// current one; afterwards the current device comes back.
Leave ReadPointedDevice(int pointerRow) {
    OuterDeviceLine = CurrentDevice.Line;
    uint8_t keptCount = RelatedCount;
    uint16_t keptFirst = RelatedFirst;
    std::string word = PointedWord(pointerRow);
    std::string line;
    for (uint32_t r = FirstDeviceRecord; r <= TextCount(DataFile::DeviceTable) && !word.empty(); ++r) {
        std::string record = GetText(static_cast<uint16_t>(r), DataFile::DeviceTable);
        if (record.compare(0, word.size(), word) == 0) {
            line = record;
            break;
        }
    }
    // Mended: a pointed word that begins no device line opens nothing.
    if (line.empty()) {
        OuterDeviceLine.clear();
        Beep();
        return Leave::Stay;
    }
    BlankMark(line, line.find('~'));
    Leave how = OpenDevicePage(line, 0, true);
    if (!Unwinds(how)) {
        // The nested page built menus 5 and 9 for its own device.
        CurrentDevice.Line = OuterDeviceLine;
        RelatedCount = keptCount;
        RelatedFirst = keptFirst;
        std::string name = GetField(CurrentDevice.Line, 1);
        BuildFamilyMenu(name);
        MenuRec& deviceMenu = Menu(MenuId::DevicePage);
        SetTitle(deviceMenu, name);
        SetItemCount(deviceMenu, OuterMenuCount);
        if (OuterMenuCount == DeviceItem::Families)
            SetItem(deviceMenu, Message(Msg::FamilyTables), DeviceItem::Families);
        LayoutMenu(deviceMenu);
    }
    OuterDeviceLine.clear();
    return how;
}

// The pointer on the first row of a page the engine has turned to.
int PointerOnFirstRow() {
    DrawPointer(FirstPointerRow, '\x10');
    return FirstPointerRow;
}

// A key that moves a related page or its pointer.
void MovePointer(TextPage& page, int& pointerRow, uint8_t scan) {
    switch (scan) {
    case Scan::Home:
    case Scan::End:
        // Mended: Home and End put the pointer on the first row of the page they
        // show, as PgUp and PgDn do.
        DrawPointer(pointerRow, ' ');
        scan == Scan::Home ? FirstPage(page) : LastPage(page);
        pointerRow = PointerOnFirstRow();
        break;
    case Scan::PgUp:
    case Scan::PgDn:
        if (scan == Scan::PgUp ? PrevPage(page) : NextPage(page))
            pointerRow = PointerOnFirstRow();
        break;
    case Scan::Up:
        if (pointerRow == FirstPointerRow) {
            if (PrevPage(page)) {
                pointerRow = LastPointerRow;
                while (!RowShowsDevice(pointerRow) && pointerRow > FirstPointerRow)
                    --pointerRow;
            }
        } else {
            DrawPointer(pointerRow, ' ');
            --pointerRow;
        }
        DrawPointer(pointerRow, '\x10');
        break;
    case Scan::Down:
        if (!RowShowsDevice(pointerRow + 1)) {
            if (NextPage(page))
                pointerRow = FirstPointerRow;
        } else {
            DrawPointer(pointerRow, ' ');
            ++pointerRow;
        }
        DrawPointer(pointerRow, '\x10');
        break;
    default: Beep(); break;
    }
}

// A top-level related page, with its pointer, until ESC or a global key.
Leave RelatedPageKeys(TextPage& page) {
    ShowPage(page);
    int pointerRow = PointerOnFirstRow();
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        if (key.Extended && key.Code == Scan::F2) {
            PrintScreen();
        } else if (key.Extended) {
            MovePointer(page, pointerRow, key.Code);
        } else if (key.Code == KeyEsc) {
            return Leave::Back;
        } else if (key.Code == KeyEnter) {
            Leave how = ReadPointedDevice(pointerRow);
            if (Unwinds(how))
                return how;
        } else {
            Beep();
        }
    }
}

Leave ShowRelatedPage(std::string_view name, int item) {
    std::string line = GetText(static_cast<uint16_t>(RelatedFirst + item - 1), DataFile::DeviceTable);
    RelatedKeys keys = RelatedKeysOf(line);
    const std::string& key1 = keys.Category;
    const std::string& key2 = keys.Type;
    uint16_t first1 = FindSection(key1);
    uint16_t first2 = FindSection(key2);
    // Mended: a line whose keys have no section shows nothing.
    if (first1 == 0 && first2 == 0) {
        Beep();
        return Leave::Back;
    }
    TextPage page = CreatePage("Related Solutions for " + std::string(name));
    uint16_t nextSlot = 1;
    if (first1 != 0)
        AppendDocument(page, DataFile::Related, nextSlot, first1, 3);
    if (first2 != 0)
        AppendDocument(page, DataFile::Related, nextSlot, first2, 3);
    Leave how = Nested() ? ViewPage(page) : RelatedPageKeys(page);
    ReleasePage(page);
    ShowBackground();
    return how;
}

}  // namespace

RelatedRun ShownRelatedRun() { return {RelatedFirst, RelatedCount}; }

uint16_t FindSection(std::string_view key) {
    return static_cast<uint16_t>(FindSection(LoadedRecords(DataFile::Related), key));
}

bool RowShowsDevice(int row) {
    if (row < 1 || row > ScreenRows)
        return false;
    SetCursorPos(NameCol, row);
    uint8_t ch = ReadCharAtCursor();
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
}

Leave ShowRelatedSolutions(std::string_view name) {
    uint8_t relatedId = MenuId::NestedRelated;
    if (!Nested()) {
        OuterMenuCount = static_cast<uint8_t>(ItemCount(Menu(MenuId::DevicePage)));
        relatedId = MenuId::Related;
    }
    MenuRec& menu = Menu(relatedId);
    ClearMenuItems(menu);
    BuildRelatedMenu(menu, name);
    if (RelatedCount > 1) {
        SetItemCount(menu, RelatedCount);
        SetSelected(menu, 1);
        LayoutMenu(menu);
    }
    Leave how = Leave::Back;
    bool left = false;   // the related menu was left, not a page
    if (RelatedCount == 0) {
        // Mended: a name that no device line holds has no related solutions.
        Beep();
    } else {
        // With one line there is no menu: its page opens at once and ends it all.
        const MenuKeyRules rules{.Print = PrintScreen};
        for (;;) {
            int item = 1;
            if (RelatedCount > 1) {
                ShowMenu(menu);
                MenuStep step = ChooseFromMenu(menu, rules);
                if (!Chosen(step.Meaning)) {
                    how = step.Meaning == MenuKey::Unwind ? step.Key.Global : Leave::Back;
                    left = true;
                    break;
                }
                item = SelectedItem(menu);
            }
            how = ShowRelatedPage(name, item);
            if (RelatedCount <= 1 || Unwinds(how))
                break;
            ShowMenu(Menu(MenuId::DevicePage));
        }
    }
    if (RelatedCount > 1 && !Unwinds(how) && left)
        CloseMenu(menu);
    // The next device builds its own menu, however this one was left.
    ClearMenu(menu);
    return how;
}

}  // namespace km3
