#include "devices/devicelist.h"

#include <string>

#include "catalog/ids.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/footnotes.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/colors.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr int PageRows = Limit::ListPageRows;
constexpr int ListRight = 79;   // the last column inside the frame

// Where the next cell of a column is drawn: one column after the other, top down.
struct CellPos {
    int X = 3;
    int Y = 6;
};

uint16_t LastRowIndex() { return static_cast<uint16_t>(RowCount + 2); }

bool Named(uint32_t index) {
    if (index < 3 || index > LastRowIndex())
        return false;
    const std::string& row = DeviceRow(index);
    return !row.empty() && row[0] != ' ';
}

void DrawListFrame(const ListView& view) {
    std::string rule(78, '\xCD');
    std::string top, side, bottom;
    if (view.GroupCount == 1) {
        top = "\xC9" + rule + "\xBB";
        side = "\xBA" + std::string(78, ' ') + "\xBA";
        bottom = "\xC8" + rule + "\xBC";
    } else if (view.CurGroup == view.GroupCount) {
        top = "\x11" + rule + "\xBB";
        side = ":" + std::string(78, ' ') + "\xBA";
        bottom = "\x11" + rule + "\xBC";
    } else if (view.CurGroup == 1) {
        top = "\xC9" + rule + "\x10";
        side = "\xBA" + std::string(78, ' ') + ":";
        bottom = "\xC8" + rule + "\x10";
    } else {
        top = "\x11" + rule + "\x10";
        side = ":" + std::string(78, ' ') + ":";
        bottom = "\x11" + rule + "\x10";
    }
    SetColors(Slot::Plain, Slot::Background);
    PutAt(1, 5, top);
    for (int row = 6; row <= 17; ++row)
        PutAt(1, row, side);
    PutAt(1, 18, bottom);
}

void DrawListTitle(uint16_t msgNo) {
    std::string t = " " + Message(msgNo) + " ";
    SetColors(Slot::Emphasis, Slot::Background);
    PutAt(40 - static_cast<int>(t.size()) / 2, 5, t);
}

void DrawCell(CellPos& cell, int column, uint32_t index) {
    int w = ColumnWidth(column);
    int start = ColumnStart[static_cast<size_t>(column)];
    const std::string& row = DeviceRow(index);
    std::string s;
    if (start >= 1 && static_cast<size_t>(start) <= row.size())
        s = row.substr(static_cast<size_t>(start - 1), static_cast<size_t>(w));
    s.resize(static_cast<size_t>(w), ' ');
    // Mended: cells never run past the frame.
    if (cell.X <= ListRight) {
        int room = ListRight - cell.X + 1;
        std::string shown = s.substr(0, static_cast<size_t>(std::min(room, w)));
        PutAt(cell.X, cell.Y, shown);
        DrawMarker(shown, cell.X, cell.Y);
    }
    ++cell.Y;
}

// The colours of a column's heading cells and of its data cells.
struct CellColors {
    int Fg;
    int Bg;
};
constexpr CellColors Inverse{Slot::HighlightFg, Slot::Plain};
constexpr CellColors Normal{Slot::Emphasis, Slot::Background};

// A column's two heading cells, then its cells of the screen page; the next column
// starts at the top, to the right of it.
void DrawColumn(CellPos& cell, const ListView& view, int column, CellColors head, CellColors data) {
    SetColors(head.Fg, head.Bg);
    DrawCell(cell, column, 1);
    DrawCell(cell, column, 2);
    SetColors(data.Fg, data.Bg);
    uint32_t pageEnd = static_cast<uint32_t>(view.PageFirst) + PageRows;
    for (uint32_t r = view.PageFirst; r < pageEnd && r <= LastRowIndex(); ++r)
        DrawCell(cell, column, r);
    cell.Y = 6;
    cell.X += ColumnWidth(column);
}

// The columns of the current group, in alternating colours, the first one's data
// inverse.
void DrawColumnGroup(CellPos& cell, const ListView& view) {
    if (view.CurGroup < 1 || view.CurGroup >= static_cast<int>(view.GroupEnd.size()))
        return;
    bool first = true;
    for (int c = view.GroupEnd[static_cast<size_t>(view.CurGroup - 1)] + 1;
         c <= view.GroupEnd[static_cast<size_t>(view.CurGroup)]; ++c) {
        if (first)
            DrawColumn(cell, view, c, Normal, Inverse);
        else
            DrawColumn(cell, view, c, Inverse, Normal);
        first = !first;
    }
}

void MarkRow(const ListView& view, char ch) {
    SetColors(Slot::Marker, Slot::Background);
    PutAt(2, view.CursorPos + 5, std::string(1, ch));
    SetColors(Slot::Emphasis, Slot::Background);
    PutAt(35, 18, " " + std::to_string(view.ItemNo) + " of " + std::to_string(RowCount) + " ");
}

// The marker stays on rows that have a device name: after a page change it goes to
// the first such row of the page.
void SettleMarker(ListView& view) {
    for (uint16_t pos = view.CursorPos; pos < 3 + PageRows; ++pos)
        if (Named(view.PageFirst + pos - 3u)) {
            view.CursorPos = pos;
            return;
        }
}

// The moves below return true when the list is to be drawn again; a move that is
// refused beeps.
bool NextScreen(ListView& view) {
    if (view.PageFirst + 8 > RowCount) {
        Beep();
        return false;
    }
    view.CursorPos = 3;
    view.PageFirst = static_cast<uint16_t>(view.PageFirst + PageRows);
    view.ItemNo = static_cast<uint16_t>(view.PageFirst - 2);
    SettleMarker(view);
    return true;
}

bool PrevScreen(ListView& view) {
    if (view.PageFirst == 3) {
        Beep();
        return false;
    }
    view.CursorPos = 3;
    view.PageFirst = static_cast<uint16_t>(view.PageFirst - PageRows);
    view.ItemNo = static_cast<uint16_t>(view.PageFirst - 2);
    SettleMarker(view);
    return true;
}

bool NextGroup(ListView& view) {
    view.CurGroup = view.CurGroup >= view.GroupCount ? 1 : view.CurGroup + 1;
    return true;
}

bool PrevGroup(ListView& view) {
    view.CurGroup = view.CurGroup <= 1 ? view.GroupCount : view.CurGroup - 1;
    return true;
}

// The marker on a row of the screen page, without drawing the list again.
void MoveMarker(ListView& view, uint32_t index, int step) {
    MarkRow(view, ' ');
    view.CursorPos = static_cast<uint16_t>(index - view.PageFirst + 3);
    view.ItemNo = static_cast<uint16_t>(view.ItemNo + step);
    MarkRow(view, '\x10');
}

// The marker on a row of another screen page, which is to be drawn.
bool TurnToMarker(ListView& view, uint32_t index, int step) {
    view.PageFirst = static_cast<uint16_t>(3 + PageRows * ((index - 3) / PageRows));
    view.CursorPos = static_cast<uint16_t>(index - view.PageFirst + 3);
    view.ItemNo = static_cast<uint16_t>(view.ItemNo + step);
    return true;
}

// The nearest row with a device name above (step -1) or below (step 1) a row of the
// list; 0 for none.
uint32_t NearestNamed(uint32_t index, int step) {
    for (int64_t other = int64_t{index} + step; other >= 3 && other <= LastRowIndex(); other += step)
        if (Named(static_cast<uint32_t>(other)))
            return static_cast<uint32_t>(other);
    return 0;
}

// Mended: the marker steps over rows without a device name within the screen page
// and across page boundaries, never onto the frame or past the list's end.
bool CursorUp(ListView& view) {
    if (view.PageFirst == 3 && view.CursorPos == 3) {
        Beep();
        return false;
    }
    uint32_t previous = NearestNamed(MarkedRow(view), -1);
    if (previous == 0) {
        Beep();
        return false;
    }
    if (previous >= view.PageFirst) {
        MoveMarker(view, previous, -1);
        return false;
    }
    return TurnToMarker(view, previous, -1);
}

bool CursorDown(ListView& view) {
    uint32_t next = NearestNamed(MarkedRow(view), 1);
    if (next == 0) {
        Beep();
        return false;
    }
    if (next < static_cast<uint32_t>(view.PageFirst) + PageRows) {
        MoveMarker(view, next, +1);
        return false;
    }
    if (view.CursorPos == 12 && next == static_cast<uint32_t>(view.PageFirst) + PageRows)
        return NextScreen(view);
    return TurnToMarker(view, next, +1);
}

// One key of the list: Stay while the list stays open; redraw is set when the list
// is to be drawn again.
Leave ListKey(ListView& view, uint8_t file, bool& redraw) {
    KeyPress key = GetKey();
    if (Unwinds(key.Global))
        return key.Global;
    if (key.Extended) {
        switch (key.Code) {
        case Scan::F2: PrintScreen(); break;
        case Scan::Left: redraw = PrevGroup(view); break;
        case Scan::Right: redraw = NextGroup(view); break;
        case Scan::Up: redraw = CursorUp(view); break;
        case Scan::Down: redraw = CursorDown(view); break;
        case Scan::PgUp: redraw = PrevScreen(view); break;
        case Scan::PgDn: redraw = NextScreen(view); break;
        default: Beep(); break;
        }
        return Leave::Stay;
    }
    if (key.Code == KeyEnter) {
        // Mended: Enter on a list without devices opens nothing.
        if (!Named(MarkedRow(view))) {
            Beep();
            return Leave::Stay;
        }
        Leave how = OpenDevicePage(DeviceRow(MarkedRow(view)), file, false);
        return Unwinds(how) ? how : Leave::Stay;
    }
    // Other characters do nothing here.
    return key.Code == KeyEsc ? Leave::Back : Leave::Stay;
}

}  // namespace

uint16_t MarkedRow(const ListView& view) { return static_cast<uint16_t>(view.PageFirst + view.CursorPos - 3); }

void SelectCategory(uint8_t file, std::string_view mark) {
    // Mended: the list holds every matching line, not only the first 98.
    RowCount = 0;
    DeviceRows.resize(3);
    uint16_t count = TextCount(file);
    // The file's last record is a trailer, never a device line.
    for (uint32_t r = FirstDeviceRecord; r + 1 <= count; ++r) {
        std::string t = GetText(static_cast<uint16_t>(r), file);
        size_t p = t.find(mark);
        if (p == std::string::npos)
            continue;
        BlankMark(t, p);
        ++RowCount;
        SetDeviceRow(RowCount + 2u, std::move(t));
    }
}

// Mended: a heading may need any number of column groups.
void GroupColumns(ListView& view) {
    view.GroupEnd = GroupEnds(ColumnStart);
    view.GroupCount = static_cast<int>(view.GroupEnd.size()) - 1;
}

void DrawList(const ListView& view, uint8_t file) {
    ClearFootnoteMarkers();
    DrawListFrame(view);
    DrawListTitle(ListFile::TitleMsg(file));
    CellPos cell;
    DrawColumn(cell, view, 1, Inverse, Normal);   // the device names, always shown
    DrawColumnGroup(cell, view);
    MarkRow(view, '\x10');
    ShowFootnotes(file, 19, 21);
}

Leave DeviceList(uint8_t file) {
    ListView view;
    InDeviceList = true;
    GroupColumns(view);
    SettleMarker(view);
    StatusBox(0, Msg::KeysDeviceList, Msg::KeysPrevious);
    bool redraw = true;
    Leave how = Leave::Stay;
    while (how == Leave::Stay) {
        if (redraw) {
            DrawList(view, file);
            redraw = false;
        }
        how = ListKey(view, file, redraw);
    }
    InDeviceList = false;
    return how;
}

Leave CategoryList(uint8_t file, std::string_view mark) {
    SelectCategory(file, mark);
    BuildColumns(file);
    return DeviceList(file);
}

}  // namespace km3
