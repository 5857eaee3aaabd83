#pragma once
// The device searches of the main menu: by exact part number, and by a fragment
// of it. Both read the part number in a small pop-up box at the bottom of the
// work area.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devices/devicetable.h"
#include "menus/menus.h"

namespace km3 {

// Records
// What the search box gave: the part number taken with Enter (How is Stay), or none
// after ESC (Back) or F1 and F4 (their Leave).
struct PartNumberInput {
    std::optional<std::string> PartNumber;
    Leave How = Leave::Back;
};

// Operations
// Each search runs until its box is left or the page or list it opened ends, and
// says how: Back, or the Leave of F1 or F4.
Leave DeviceSearch();
Leave PartialDeviceSearch();
// The part number as typed, without the blanks round it; Enter on nothing but blanks
// beeps and the input goes on.
PartNumberInput ReadPartNumber();
// The first device line, from record 3 on, whose device name is the key; 0 for none.
uint16_t FindExact(std::string_view key);
// The device lines whose names hold the key, as the rows of a table whose columns
// are still to be built; no rows for none.
TableView FindPartial(std::string_view key);
bool AskPartialSearch();

}
