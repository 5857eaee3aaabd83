#pragma once
// The device table's columns: the first heading row ends each column with a "~"
// (at most 14 of them count), and every row of the table is cut on the same
// positions. Column 1 begins at position 1, column k + 1 one position after the
// k-th "~"; the text after the last "~" is a column of its own only in a device
// list. The device list shows column 1 always and the others in column groups of
// about 60 characters with it.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/limits.h"

namespace km3 {

// The device table's first two records are its heading rows; device lines follow.
constexpr uint16_t HeadingRow1 = 1;
constexpr uint16_t HeadingRow2 = 2;
constexpr uint16_t FirstDeviceRecord = 3;

// Records
// ColumnStarts[k]: the first position (from 1) of column k, 1 to 15; 0 where there
// is no column. Entry 0 is unused.
using ColumnStarts = std::array<int, Limit::TableColumns + 2>;
constexpr int LastColumnEntry = Limit::TableColumns + 1;

struct TableLayout {
    ColumnStarts ColumnStart{};
    std::string Heading1;   // the heading row with every "~" blanked
    int Marks = 0;          // the "~" of the heading row, those past the 14th too
};

// Operations
TableLayout LayOutTable(std::string_view headingRow1);
// The columns that end in a "~" of the heading row: 0 to 14.
int ColumnCount(const ColumnStarts& starts);
// The width of column k in a list of these rows: the text after the last "~" ends
// where the longest of them ends. 0 for a column that does not exist.
int ColumnWidth(const ColumnStarts& starts, int column, std::span<const std::string> rows);
// Column k of a row, blanks at both ends removed; the text after the last "~" is
// no column here.
std::string GetField(const ColumnStarts& starts, std::string_view text, int column);
// The column groups of a device list: entry 0 is 1, entry g the last column of group g.
// The width of the text after the last "~" never counts: it is the last column.
std::vector<int> GroupEnds(const ColumnStarts& starts);

}  // namespace km3
