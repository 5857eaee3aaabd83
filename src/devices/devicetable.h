#pragma once
// The device table (data file 7): two heading rows that fix the columns, then one
// line per device and category. A list or a search takes what it shows of it as a
// TableView of its own and hands that to the list and the device page.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ids.h"
#include "catalog/table.h"

namespace km3 {

// Records
// What one category list or one search shows of the device table: the columns and
// heading rows, and the rows found.
struct TableView {
    ColumnStarts ColumnStart{};               // entries 1..15; 0 means no column
    std::vector<std::string> DeviceRows =     // entry 1, 2: the heading rows; 3..: the rows
        std::vector<std::string>(3);
    uint16_t RowCount = 0;
};

// Operations
const std::string& DeviceRow(const TableView& table, size_t index);   // empty beyond the rows held
void SetDeviceRow(TableView& table, size_t index, std::string text);
// A row after those held; RowCount counts it.
void AddRow(TableView& table, std::string text);
// The columns and heading rows of a file's first two records.
void BuildColumns(TableView& table, uint8_t file);
int ColumnWidth(const TableView& table, int column);   // 0 for a column that does not exist
std::string GetField(const TableView& table, std::string_view text, int column);

}
