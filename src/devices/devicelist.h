#pragma once
// The device list: lines of the device table shown as a table of ten rows a
// screen page, the first column always, the others in column groups flipped with
// Left and Right; a marker picks the device whose page Enter opens.

#include <cstdint>
#include <string_view>
#include <vector>

namespace km3 {

// Shared state
extern std::vector<int> GroupEnd;   // entry 0 is 1; entry g the last column of group g
extern int GroupCount;
extern int CurGroup;
extern uint16_t PageFirst;          // the DeviceRows index on the first row of the screen page
extern uint16_t CursorPos;          // 3 to 12: the marker is on screen row CursorPos + 5
extern uint16_t ItemNo;

// Operations
void CategoryList(uint8_t file, std::string_view mark);
void SelectCategory(uint8_t file, std::string_view mark);
void GroupColumns();
void DeviceList(uint8_t file);
void DrawList(uint8_t file);
uint16_t MarkedRow();               // the DeviceRows index under the marker

}
