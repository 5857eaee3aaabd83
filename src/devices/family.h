#pragma once
// The detail pages of a device: product overview and specifications, related
// solutions, technical literature, and the product family menu. Each page of a
// device reads the DevicePage it is opened from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/limits.h"
#include "devices/devicepage.h"
#include "menus/menus.h"

namespace km3 {

// Records
// A device's columns as rows of captions and values, built anew each time
// they are shown or printed; the table ends at the first empty caption.
struct SpecTable {
    std::array<std::string, Limit::SpecRows + 1> Labels;   // rows 1 to 15
    std::array<std::string, Limit::SpecRows + 1> Values;   // footnote marks included
};

// Each Show... below shows its page until ESC (Back) or a global key, and says which
// ended it.

// Product families
// Menu 9, for a device or a family entry; true when the name's entry has a list after
// its "~", which gives the device menu its family item.
bool BuildFamilyMenu(std::string_view name);
Leave ShowFamilyDocument();
// The chosen item of menu 9; then the menu beneath it is drawn again, for the
// caller's loop to draw menu 9 over.
Leave RunFamilyChoice(uint8_t menuBeneath);
void BuildFamilyList();                        // menu 8, once

// Specifications and overview
SpecTable BuildSpecTable(const DevicePage& device);
Leave ShowSpecifications(const DevicePage& device);
Leave ShowOverview(const DevicePage& device);

// Technical literature
Leave ShowLiterature(const DevicePage& device);

// Related solutions; the device's run is the one its related menu was built from.
Leave ShowRelatedSolutions(DevicePage& device);
uint16_t FindSection(std::string_view key);
bool RowShowsDevice(int row);

}
