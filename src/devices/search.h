#pragma once
// The device searches of the main menu: by exact part number, and by a fragment
// of it. Both read the part number in a small pop-up box at the bottom of the
// work area.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace km3 {

// Operations
void DeviceSearch();
void PartialDeviceSearch();
// The part number typed and taken with Enter; none after ESC, F1 or F4.
std::optional<std::string> ReadPartNumber();
// The first device line, from record 3 on, whose device name is the key; 0 for none.
uint16_t FindExact(std::string_view key);
// The device lines whose names hold the key, into DeviceRows; false for none.
bool FindPartial(std::string_view key);
bool AskPartialSearch();

}
