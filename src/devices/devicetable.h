#pragma once
// The device table (data file 7): two heading rows that fix the columns, then one
// line per device and category. The device-list state (the rows of the list on
// show and the column layout) lives here too, since the device page reads it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ids.h"
#include "catalog/table.h"

namespace km3 {

// Records
struct DeviceRecord {
    uint8_t ListFile = 0;     // the device list the page was opened from; 0 for none
    std::string Heading1;
    std::string Heading2;
    std::string Line;         // category mark already blanked
};

// Shared state
extern std::vector<std::string> DeviceRows;   // entry 1, 2: the heading rows; 3..: the list's rows
extern uint16_t RowCount;
extern ColumnStarts ColumnStart;              // entries 1..15; 0 means no column
extern DeviceRecord CurrentDevice;
extern bool InDeviceList;
extern bool HasFamilyMenu;

// Operations
const std::string& DeviceRow(size_t index);   // empty beyond the rows held
void SetDeviceRow(size_t index, std::string text);
void BuildColumns(uint8_t file);
int ColumnWidth(int column);                  // 0 for a column that does not exist
std::string GetField(std::string_view text, int column);
std::string DeviceName(std::string_view line); // the text before the first "~"
void BlankMark(std::string& line, size_t pos); // the "~" at pos and the character after it

}
