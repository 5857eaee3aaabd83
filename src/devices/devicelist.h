#pragma once
// The device list: lines of the device table shown as a table of ten rows a
// screen page, the first column always, the others in column groups flipped with
// Left and Right; a marker picks the device whose page Enter opens.

#include <cstdint>
#include <string_view>
#include <vector>

#include "devices/devicetable.h"
#include "menus/menus.h"

namespace km3 {

// Records
// The list on show: its column groups, its screen page and its marker.
struct ListView {
    std::vector<int> GroupEnd = {1};   // entry 0 is 1; entry g the last column of group g
    int GroupCount = 1;
    int CurGroup = 1;
    uint16_t PageFirst = 3;            // the DeviceRows index on the first row of the screen page
    uint16_t CursorPos = 3;            // 3 to 12: the marker is on screen row CursorPos + 5
    uint16_t ItemNo = 1;               // the marked device's number, shown as "n of RowCount"
};

// Operations
// The lines of a category, then their list until ESC (Back) or a global key.
Leave CategoryList(uint8_t file, std::string_view mark);
// The lines of a file that hold the mark, the mark blanked; the columns are still to be built.
TableView SelectCategory(uint8_t file, std::string_view mark);
void GroupColumns(ListView& view, const TableView& table);
// The list of the table's rows until ESC (Back) or a global key. file: the file the
// rows come from, which names the list and its footnotes.
Leave DeviceList(const TableView& table, uint8_t file);
// The list's frame, title, columns and marker, and below them the texts of the
// footnote letters its cells show.
void DrawList(const ListView& view, const TableView& table, uint8_t file);
uint16_t MarkedRow(const ListView& view);   // the DeviceRows index under the marker

}
