#pragma once
// The device page: a menu titled with the device's name whose items open its
// product overview, specifications, literature, related solutions and family
// menu. Every page below it ends at once on F1 or F4.

#include <cstdint>
#include <string_view>

#include "menus/menus.h"

namespace km3 {

// Operations
void ResetDevicePage();
// The page of a device line (category mark blanked) until ESC in its menu (Back) or a
// global key. listFile: the device list it is opened from, 0 for none; fromRelated:
// it is opened from a related-solutions page.
Leave OpenDevicePage(std::string_view line, uint8_t listFile, bool fromRelated);
// The chosen item of the device menu; the family item makes menu 9 the one shown.
Leave RunDeviceChoice(uint8_t& shownMenu);
void NoEntryNotice(std::string_view what);
// The current device's table of captions and values, printed after its overview.
void PrintSpecifications();

}
