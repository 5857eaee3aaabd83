// Related solutions: for each line of a device (one per category), a page of the
// devices that belong with it, from the category's and the type's sections of
// Related.Pro. A pointer picks a listed device, whose page opens nested inside;
// inside a nested page the related solutions are a plain page.

#include <algorithm>

#include "catalog/ids.h"
#include "catalog/marks.h"
#include "catalog/related.h"
#include "devices/devicepage.h"
#include "devices/family.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"
#include "viewer/documents.h"

namespace km3 {

namespace {

constexpr int FirstPointerRow = 6;
constexpr int LastPointerRow = 19;
constexpr int PointerCol = 5;
constexpr int NameCol = 6;

void DrawPointer(int row, char ch) {
    SetColors(Slot::Marker, Slot::Background);
    PutAt(PointerCol, row, std::string(1, ch));
}

// The related menu of the device, and its run.
void BuildRelatedMenu(MenuRec& menu, DevicePage& device) {
    SetTitle(menu, "Related Solutions");
    DeviceRun run = FindRun(LoadedRecords(DataFile::DeviceTable), device.Name);
    RelatedRun& related = device.Related;
    related.Count = 0;
    related.First = static_cast<uint16_t>(run.First);
    for (int i = run.First; i < run.First + run.Items; ++i) {
        std::string record = GetText(static_cast<uint16_t>(i), DataFile::DeviceTable);
        ++related.Count;
        int c = std::max(CategoryDigit(record), 0);
        SetItem(menu, Message(Msg::CategoryName(c)), related.Count);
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
// device's own.
Leave ReadPointedDevice(const DevicePage& device, int pointerRow) {
    int record = FindPointedLine(LoadedRecords(DataFile::DeviceTable), PointedWord(pointerRow));
    // Mended: a pointed word that begins no device line opens nothing.
    if (record == 0) {
        Beep();
        return Leave::Stay;
    }
    std::string line = WithMarkBlanked(GetText(static_cast<uint16_t>(record), DataFile::DeviceTable));
    return OpenNestedPage(device, line);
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
Leave RelatedPageKeys(const DevicePage& device, TextPage& page) {
    ShowPage(page);
    int pointerRow = PointerOnFirstRow();
    for (;;) {
        KeyPress key = GetKey();
        if (Unwinds(key.Global))
            return key.Global;
        if (key.Extended && key.Code == Scan::F2) {
            if (Leave how = AskAndPrintScreen(); Unwinds(how))
                return how;
        } else if (key.Extended) {
            MovePointer(page, pointerRow, key.Code);
        } else if (key.Code == KeyEsc) {
            return Leave::Back;
        } else if (key.Code == KeyEnter) {
            Leave how = ReadPointedDevice(device, pointerRow);
            if (Unwinds(how))
                return how;
        } else {
            Beep();
        }
    }
}

Leave ShowRelatedPage(const DevicePage& device, int item) {
    std::string line = GetText(static_cast<uint16_t>(device.Related.First + item - 1), DataFile::DeviceTable);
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
    TextPage page = CreatePage("Related Solutions for " + device.Name);
    uint16_t nextSlot = 1;
    if (first1 != 0)
        AppendDocument(page, DataFile::Related, nextSlot, first1, 3);
    if (first2 != 0)
        AppendDocument(page, DataFile::Related, nextSlot, first2, 3);
    Leave how = device.Nested ? ViewPage(page) : RelatedPageKeys(device, page);
    ReleasePage(page);
    ShowBackground();
    return how;
}

}  // namespace

uint16_t FindSection(std::string_view key) {
    return static_cast<uint16_t>(FindSection(LoadedRecords(DataFile::Related), key));
}

bool RowShowsDevice(int row) {
    if (row < 1 || row > ScreenRows)
        return false;
    SetCursorPos(NameCol, row);
    return ShowsDevice(static_cast<char>(ReadCharAtCursor()));
}

Leave ShowRelatedSolutions(DevicePage& device) {
    MenuRec& menu = Menu(device.Nested ? MenuId::NestedRelated : MenuId::Related);
    ClearMenuItems(menu);
    BuildRelatedMenu(menu, device);
    const uint8_t count = device.Related.Count;
    if (count > 1) {
        SetItemCount(menu, count);
        SetSelected(menu, 1);
        LayoutMenu(menu);
    }
    Leave how = Leave::Back;
    bool left = false;   // the related menu was left, not a page
    if (count == 0) {
        // Mended: a name that no device line holds has no related solutions.
        Beep();
    } else {
        // With one line there is no menu: its page opens at once and ends it all.
        const MenuKeyRules rules{.Print = AskAndPrintScreen};
        for (;;) {
            int item = 1;
            if (count > 1) {
                ShowMenu(menu);
                MenuStep step = ChooseFromMenu(menu, rules);
                if (!Chosen(step.Meaning)) {
                    how = step.Meaning == MenuKey::Unwind ? step.Key.Global : Leave::Back;
                    left = true;
                    break;
                }
                item = SelectedItem(menu);
            }
            how = ShowRelatedPage(device, item);
            if (count <= 1 || Unwinds(how))
                break;
            ShowMenu(Menu(MenuId::DevicePage));
        }
    }
    if (count > 1 && !Unwinds(how) && left)
        CloseMenu(menu);
    // The next device builds its own menu, however this one was left.
    ClearMenu(menu);
    return how;
}

}  // namespace km3
