#pragma once
// The device searches of the main menu: by exact part number, and by a fragment
// of it. Both read the part number in a small pop-up box at the bottom of the
// work area.

#include <cstdint>
#include <string>

namespace km3 {

// Shared state
extern std::string SearchKey;
extern uint16_t SearchRecord;

// Operations
void DeviceSearch();
void PartialDeviceSearch();
bool ReadPartNumber();
bool FindExact();
bool FindPartial();
bool AskPartialSearch();

}
