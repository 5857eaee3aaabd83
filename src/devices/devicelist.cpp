#include "devices/devicelist.h"

#include <string>

#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/footnotes.h"
#include "menus/menus.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "texts/texts.h"

namespace km3 {

std::vector<int> GroupEnd = {1};
int GroupCount = 1;
int CurGroup = 1;
uint16_t PageFirst = 3;
uint16_t CursorPos = 3;
uint16_t ItemNo = 1;

namespace {

constexpr int PageRows = Limit::ListPageRows;
constexpr int ListRight = 79;   // the last column inside the frame
constexpr uint8_t ScanF2 = 60, ScanLeft = 75, ScanRight = 77, ScanUp = 72, ScanDown = 80, ScanPgUp = 73,
                  ScanPgDn = 81;

int CellX = 3;
int CellY = 6;

uint16_t LastRowIndex() { return static_cast<uint16_t>(RowCount + 2); }

bool Named(uint32_t index) {
    if (index < 3 || index > LastRowIndex())
        return false;
    const std::string& row = DeviceRow(index);
    return !row.empty() && row[0] != ' ';
}

void DrawListFrame() {
    std::string rule(78, '\xCD');
    std::string top, side, bottom;
    if (GroupCount == 1) {
        top = "\xC9" + rule + "\xBB";
        side = "\xBA" + std::string(78, ' ') + "\xBA";
        bottom = "\xC8" + rule + "\xBC";
    } else if (CurGroup == GroupCount) {
        top = "\x11" + rule + "\xBB";
        side = ":" + std::string(78, ' ') + "\xBA";
        bottom = "\x11" + rule + "\xBC";
    } else if (CurGroup == 1) {
        top = "\xC9" + rule + "\x10";
        side = "\xBA" + std::string(78, ' ') + ":";
        bottom = "\xC8" + rule + "\x10";
    } else {
        top = "\x11" + rule + "\x10";
        side = ":" + std::string(78, ' ') + ":";
        bottom = "\x11" + rule + "\x10";
    }
    SetColors(1, 5);
    PutAt(1, 5, top);
    for (int row = 6; row <= 17; ++row)
        PutAt(1, row, side);
    PutAt(1, 18, bottom);
}

void DrawListTitle(int msgNo) {
    std::string t = " " + GetText(static_cast<uint16_t>(msgNo), 1) + " ";
    SetColors(4, 5);
    PutAt(40 - static_cast<int>(t.size()) / 2, 5, t);
}

void DrawCell(int column, uint32_t index) {
    int w = ColumnWidth(column);
    int start = ColumnStart[static_cast<size_t>(column)];
    const std::string& row = DeviceRow(index);
    std::string s;
    if (start >= 1 && static_cast<size_t>(start) <= row.size())
        s = row.substr(static_cast<size_t>(start - 1), static_cast<size_t>(w));
    s.resize(static_cast<size_t>(w), ' ');
    // Mended: cells never run past the frame.
    if (CellX <= ListRight) {
        int room = ListRight - CellX + 1;
        std::string shown = s.substr(0, static_cast<size_t>(std::min(room, w)));
        PutAt(CellX, CellY, shown);
        DrawMarker(shown, CellX, CellY);
    }
    ++CellY;
}

void DrawColumn(int column, int dataFg, int dataBg, int headFg, int headBg) {
    SetColors(headFg, headBg);
    DrawCell(column, 1);
    DrawCell(column, 2);
    SetColors(dataFg, dataBg);
    for (uint32_t r = PageFirst; r < static_cast<uint32_t>(PageFirst) + PageRows && r <= LastRowIndex(); ++r)
        DrawCell(column, r);
}

void DrawKeyColumn() {
    CellX = 3;
    CellY = 6;
    DrawColumn(1, 4, 5, 2, 1);
    CellX += ColumnWidth(1);
    CellY = 6;
}

void DrawColumnGroup() {
    if (CurGroup < 1 || CurGroup >= static_cast<int>(GroupEnd.size()))
        return;
    bool first = true;
    for (int c = GroupEnd[static_cast<size_t>(CurGroup - 1)] + 1; c <= GroupEnd[static_cast<size_t>(CurGroup)]; ++c) {
        if (first)
            DrawColumn(c, 2, 1, 4, 5);
        else
            DrawColumn(c, 4, 5, 2, 1);
        first = !first;
        CellY = 6;
        CellX += ColumnWidth(c);
    }
}

void MarkRow(char ch) {
    SetColors(6, 5);
    PutAt(2, CursorPos + 5, std::string(1, ch));
    SetColors(4, 5);
    PutAt(35, 18, " " + std::to_string(ItemNo) + " of " + std::to_string(RowCount) + " ");
}

// The marker stays on rows that have a device name: after a page change it goes to
// the first such row of the page.
void SettleMarker() {
    for (uint16_t pos = CursorPos; pos < 3 + PageRows; ++pos)
        if (Named(PageFirst + pos - 3u)) {
            CursorPos = pos;
            return;
        }
}

void NextScreen(bool& redraw) {
    if (PageFirst + 8 > RowCount) {
        Beep();
        return;
    }
    CursorPos = 3;
    PageFirst = static_cast<uint16_t>(PageFirst + PageRows);
    ItemNo = static_cast<uint16_t>(PageFirst - 2);
    SettleMarker();
    redraw = true;
}

void PrevScreen(bool& redraw) {
    if (PageFirst == 3) {
        Beep();
        return;
    }
    CursorPos = 3;
    PageFirst = static_cast<uint16_t>(PageFirst - PageRows);
    ItemNo = static_cast<uint16_t>(PageFirst - 2);
    SettleMarker();
    redraw = true;
}

void NextGroup(bool& redraw) {
    CurGroup = CurGroup >= GroupCount ? 1 : CurGroup + 1;
    redraw = true;
}

void PrevGroup(bool& redraw) {
    CurGroup = CurGroup <= 1 ? GroupCount : CurGroup - 1;
    redraw = true;
}

// Mended: the marker steps over rows without a device name within the screen page
// and across page boundaries, never onto the frame or past the list's end.
void CursorUp(bool& redraw) {
    if (PageFirst == 3 && CursorPos == 3) {
        Beep();
        return;
    }
    uint32_t previous = 0;
    for (uint32_t index = MarkedRow(); index-- > 3;)
        if (Named(index)) {
            previous = index;
            break;
        }
    if (previous == 0) {
        Beep();
        return;
    }
    if (previous >= PageFirst) {
        MarkRow(' ');
        CursorPos = static_cast<uint16_t>(previous - PageFirst + 3);
        --ItemNo;
        MarkRow('\x10');
        return;
    }
    PageFirst = static_cast<uint16_t>(3 + PageRows * ((previous - 3) / PageRows));
    CursorPos = static_cast<uint16_t>(previous - PageFirst + 3);
    --ItemNo;
    redraw = true;
}

void CursorDown(bool& redraw) {
    uint32_t next = 0;
    for (uint32_t index = MarkedRow() + 1u; index <= LastRowIndex(); ++index)
        if (Named(index)) {
            next = index;
            break;
        }
    if (next == 0) {
        Beep();
        return;
    }
    if (next < static_cast<uint32_t>(PageFirst) + PageRows) {
        MarkRow(' ');
        CursorPos = static_cast<uint16_t>(next - PageFirst + 3);
        ++ItemNo;
        MarkRow('\x10');
        return;
    }
    if (CursorPos == 12 && next == static_cast<uint32_t>(PageFirst) + PageRows) {
        NextScreen(redraw);
        return;
    }
    PageFirst = static_cast<uint16_t>(3 + PageRows * ((next - 3) / PageRows));
    CursorPos = static_cast<uint16_t>(next - PageFirst + 3);
    ++ItemNo;
    redraw = true;
}

}  // namespace

uint16_t MarkedRow() { return static_cast<uint16_t>(PageFirst + CursorPos - 3); }

void SelectCategory(uint8_t file, std::string_view mark) {
    // Mended: the list holds every matching line, not only the first 98.
    RowCount = 0;
    DeviceRows.resize(3);
    uint16_t count = TextCount(file);
    // The file's last record is a trailer, never a device line.
    for (uint32_t r = 3; r + 1 <= count; ++r) {
        std::string t = GetText(static_cast<uint16_t>(r), file);
        size_t p = t.find(mark);
        if (p == std::string::npos)
            continue;
        BlankMark(t, p);
        ++RowCount;
        SetDeviceRow(RowCount + 2u, std::move(t));
    }
}

void GroupColumns() {
    GroupEnd = GroupEnds(ColumnStart);
    GroupCount = static_cast<int>(GroupEnd.size()) - 1;
}

void DrawList(uint8_t file) {
    ClearFootnoteMarkers();
    DrawListFrame();
    DrawListTitle(file - 6);
    DrawKeyColumn();
    DrawColumnGroup();
    MarkRow('\x10');
    ShowFootnotes(file, 19, 21);
}

void DeviceList(uint8_t file) {
    bool redraw = true;
    InDeviceList = true;
    PageFirst = 3;
    CursorPos = 3;
    ItemNo = 1;
    GroupColumns();
    CurGroup = 1;
    SettleMarker();
    StatusBox(0, 49, 45);
    for (;;) {
        if (redraw) {
            DrawList(file);
            redraw = false;
        }
        uint8_t key = 0;
        bool extended = GetKey(key);
        if (F1Pressed || F4Pressed)
            break;
        if (extended) {
            switch (key) {
            case ScanF2: PrintScreen(); break;
            case ScanLeft: PrevGroup(redraw); break;
            case ScanRight: NextGroup(redraw); break;
            case ScanUp: CursorUp(redraw); break;
            case ScanDown: CursorDown(redraw); break;
            case ScanPgUp: PrevScreen(redraw); break;
            case ScanPgDn: NextScreen(redraw); break;
            default: Beep(); break;
            }
        } else if (key == 13) {
            // Mended: Enter on a list without devices opens nothing.
            if (Named(MarkedRow()))
                OpenDevicePage(DeviceRow(MarkedRow()), file);
            else
                Beep();
            if (F1Pressed || F4Pressed)
                break;
        } else if (key == 27) {
            CurMenu = 6;
            break;
        }
    }
    InDeviceList = false;
}

void CategoryList(uint8_t file, std::string_view mark) {
    SelectCategory(file, mark);
    BuildColumns(file);
    DeviceList(file);
}

}  // namespace km3
