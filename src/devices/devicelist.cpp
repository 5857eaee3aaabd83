#include "devices/devicelist.h"

#include <string>
#include <vector>

#include "catalog/ids.h"
#include "catalog/limits.h"
#include "catalog/marks.h"
#include "devices/devicepage.h"
#include "devices/devicetable.h"
#include "devices/footnotes.h"
#include "menus/menus.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "printing/printer.h"
#include "screen/beep.h"
#include "screen/colors.h"
#include "screen/textout.h"
#include "texts/texts.h"

namespace km3 {

namespace {

constexpr int ListRight = 79;   // the last column inside the frame

// Where the next cell of a column is drawn: one column after the other, top down.
struct CellPos {
    int X = 3;
    int Y = 6;
};

uint16_t LastRowIndex(const TableView& table) { return static_cast<uint16_t>(table.RowCount + 2); }

bool Named(const TableView& table, uint32_t index) {
    if (index < 3 || index > LastRowIndex(table))
        return false;
    const std::string& row = DeviceRow(table, index);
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

// markers: the footnote letters met so far on the screen page, distinct, as met.
void DrawCell(CellPos& cell, std::vector<char>& markers, const TableView& table, int column, uint32_t index) {
    int w = ColumnWidth(table, column);
    int start = table.ColumnStart[static_cast<size_t>(column)];
    const std::string& row = DeviceRow(table, index);
    std::string s;
    if (start >= 1 && static_cast<size_t>(start) <= row.size())
        s = row.substr(static_cast<size_t>(start - 1), static_cast<size_t>(w));
    s.resize(static_cast<size_t>(w), ' ');
    // Mended: cells never run past the frame.
    if (cell.X <= ListRight) {
        int room = ListRight - cell.X + 1;
        std::string shown = s.substr(0, static_cast<size_t>(std::min(room, w)));
        PutAt(cell.X, cell.Y, shown);
        DrawMarker(markers, shown, cell.X, cell.Y);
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
void DrawColumn(CellPos& cell, std::vector<char>& markers, const ListView& view, const TableView& table,
                int column, CellColors head, CellColors data) {
    SetColors(head.Fg, head.Bg);
    DrawCell(cell, markers, table, column, 1);
    DrawCell(cell, markers, table, column, 2);
    SetColors(data.Fg, data.Bg);
    uint32_t pageEnd = static_cast<uint32_t>(view.PageFirst) + Limit::ListPageRows;
    for (uint32_t r = view.PageFirst; r < pageEnd && r <= LastRowIndex(table); ++r)
        DrawCell(cell, markers, table, column, r);
    cell.Y = 6;
    cell.X += ColumnWidth(table, column);
}

// The columns of the current group, in alternating colours, the first one's data
// inverse.
void DrawColumnGroup(CellPos& cell, std::vector<char>& markers, const ListView& view, const TableView& table) {
    if (view.CurGroup < 1 || view.CurGroup >= static_cast<int>(view.GroupEnd.size()))
        return;
    bool first = true;
    for (int c = view.GroupEnd[static_cast<size_t>(view.CurGroup - 1)] + 1;
         c <= view.GroupEnd[static_cast<size_t>(view.CurGroup)]; ++c) {
        if (first)
            DrawColumn(cell, markers, view, table, c, Normal, Inverse);
        else
            DrawColumn(cell, markers, view, table, c, Inverse, Normal);
        first = !first;
    }
}

void MarkRow(const ListView& view, const TableView& table, char ch) {
    SetColors(Slot::Marker, Slot::Background);
    PutAt(2, view.CursorPos + 5, std::string(1, ch));
    SetColors(Slot::Emphasis, Slot::Background);
    // Faithful: the counter sets the marker's steps against the list's rows, the
    // rows without a device name among them.
    PutAt(35, 18, " " + std::to_string(view.ItemNo) + " of " + std::to_string(table.RowCount) + " ");
}

// The marker stays on rows that have a device name: after a page change it goes to
// the first such row of the page.
void SettleMarker(ListView& view, const TableView& table) {
    for (uint16_t pos = view.CursorPos; pos < 3 + Limit::ListPageRows; ++pos)
        if (Named(table, view.PageFirst + pos - 3u)) {
            view.CursorPos = pos;
            return;
        }
}

// The moves below return true when the list is to be drawn again; a move that is
// refused beeps.
bool NextScreen(ListView& view, const TableView& table) {
    if (view.PageFirst + 8 > table.RowCount) {
        Beep();
        return false;
    }
    view.CursorPos = 3;
    view.PageFirst = static_cast<uint16_t>(view.PageFirst + Limit::ListPageRows);
    view.ItemNo = static_cast<uint16_t>(view.PageFirst - 2);
    SettleMarker(view, table);
    return true;
}

bool PrevScreen(ListView& view, const TableView& table) {
    if (view.PageFirst == 3) {
        Beep();
        return false;
    }
    view.CursorPos = 3;
    view.PageFirst = static_cast<uint16_t>(view.PageFirst - Limit::ListPageRows);
    view.ItemNo = static_cast<uint16_t>(view.PageFirst - 2);
    SettleMarker(view, table);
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
void MoveMarker(ListView& view, const TableView& table, uint32_t index, int step) {
    MarkRow(view, table, ' ');
    view.CursorPos = static_cast<uint16_t>(index - view.PageFirst + 3);
    view.ItemNo = static_cast<uint16_t>(view.ItemNo + step);
    MarkRow(view, table, '\x10');
}

// The marker on a row of another screen page, which is to be drawn.
bool TurnToMarker(ListView& view, uint32_t index, int step) {
    view.PageFirst = static_cast<uint16_t>(3 + Limit::ListPageRows * ((index - 3) / Limit::ListPageRows));
    view.CursorPos = static_cast<uint16_t>(index - view.PageFirst + 3);
    view.ItemNo = static_cast<uint16_t>(view.ItemNo + step);
    return true;
}

// The nearest row with a device name above (step -1) or below (step 1) a row of the
// list; 0 for none.
uint32_t NearestNamed(const TableView& table, uint32_t index, int step) {
    for (int64_t other = int64_t{index} + step; other >= 3 && other <= LastRowIndex(table); other += step)
        if (Named(table, static_cast<uint32_t>(other)))
            return static_cast<uint32_t>(other);
    return 0;
}

// Mended: the marker steps over rows without a device name within the screen page
// and across page boundaries, never onto the frame or past the list's end.
bool CursorUp(ListView& view, const TableView& table) {
    if (view.PageFirst == 3 && view.CursorPos == 3) {
        Beep();
        return false;
    }
    uint32_t previous = NearestNamed(table, MarkedRow(view), -1);
    if (previous == 0) {
        Beep();
        return false;
    }
    if (previous >= view.PageFirst) {
        MoveMarker(view, table, previous, -1);
        return false;
    }
    return TurnToMarker(view, previous, -1);
}

bool CursorDown(ListView& view, const TableView& table) {
    uint32_t next = NearestNamed(table, MarkedRow(view), 1);
    if (next == 0) {
        Beep();
        return false;
    }
    if (next < static_cast<uint32_t>(view.PageFirst) + Limit::ListPageRows) {
        MoveMarker(view, table, next, +1);
        return false;
    }
    if (view.CursorPos == 12 && next == static_cast<uint32_t>(view.PageFirst) + Limit::ListPageRows)
        return NextScreen(view, table);
    return TurnToMarker(view, next, +1);
}

// One key of the list: Stay while the list stays open; redraw is set when the list
// is to be drawn again.
Leave ListKey(ListView& view, const TableView& table, uint8_t file, bool& redraw) {
    KeyPress key = GetKey();
    if (Unwinds(key.Global))
        return key.Global;
    if (key.Extended) {
        switch (key.Code) {
        case Scan::F2:
            if (Leave how = AskAndPrintScreen(); Unwinds(how))
                return how;
            break;
        case Scan::Left: redraw = PrevGroup(view); break;
        case Scan::Right: redraw = NextGroup(view); break;
        case Scan::Up: redraw = CursorUp(view, table); break;
        case Scan::Down: redraw = CursorDown(view, table); break;
        case Scan::PgUp: redraw = PrevScreen(view, table); break;
        case Scan::PgDn: redraw = NextScreen(view, table); break;
        // Faithful: Home and End beep here as every other key the list does not take.
        default: Beep(); break;
        }
        return Leave::Stay;
    }
    if (key.Code == KeyEnter) {
        // Mended: Enter on a list without devices opens nothing.
        if (!Named(table, MarkedRow(view))) {
            Beep();
            return Leave::Stay;
        }
        Leave how = OpenDevicePage(table, DeviceRow(table, MarkedRow(view)), file);
        return Unwinds(how) ? how : Leave::Stay;
    }
    // Other characters do nothing here.
    return key.Code == KeyEsc ? Leave::Back : Leave::Stay;
}

}  // namespace

uint16_t MarkedRow(const ListView& view) { return static_cast<uint16_t>(view.PageFirst + view.CursorPos - 3); }

TableView SelectCategory(uint8_t file, std::string_view mark) {
    // Mended: the list holds every matching line, not only the first 98.
    TableView table;
    for (CategoryRow& row : SelectCategoryRows(LoadedRecords(file), mark))
        AddRow(table, std::move(row.Row));
    return table;
}

// Mended: a heading may need any number of column groups.
void GroupColumns(ListView& view, const TableView& table) {
    view.GroupEnd = GroupEnds(table.ColumnStart);
    view.GroupCount = static_cast<int>(view.GroupEnd.size()) - 1;
}

void DrawList(const ListView& view, const TableView& table, uint8_t file) {
    std::vector<char> markers;
    DrawListFrame(view);
    DrawListTitle(ListFile::TitleMsg(file));
    CellPos cell;
    DrawColumn(cell, markers, view, table, 1, Inverse, Normal);   // the device names, always shown
    DrawColumnGroup(cell, markers, view, table);
    MarkRow(view, table, '\x10');
    ShowFootnotes(markers, file, 19, 21);
}

Leave DeviceList(const TableView& table, uint8_t file) {
    ListView view;
    GroupColumns(view, table);
    SettleMarker(view, table);
    StatusBox(0, Msg::KeysDeviceList, Msg::KeysPrevious);
    bool redraw = true;
    Leave how = Leave::Stay;
    while (how == Leave::Stay) {
        if (redraw) {
            DrawList(view, table, file);
            redraw = false;
        }
        how = ListKey(view, table, file, redraw);
    }
    return how;
}

Leave CategoryList(uint8_t file, std::string_view mark) {
    TableView table = SelectCategory(file, mark);
    BuildColumns(table, file);
    return DeviceList(table, file);
}

}  // namespace km3
