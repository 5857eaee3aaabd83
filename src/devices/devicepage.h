#pragma once
// The device page: a menu titled with the device's name whose items open its
// product overview, specifications, literature, related solutions and family
// menu. Every page below it ends at once on F1 or F4.

#include <cstdint>
#include <string_view>

namespace km3 {

// Shared state
extern bool FromRelatedPage;   // the page being opened comes from a related-solutions page

// Operations
void ResetDevicePage();
void OpenDevicePage(std::string_view line, uint8_t listFile);
void RunDeviceChoice();
void NoEntryNotice(std::string_view what);
// The current device's table of captions and values, printed after its overview.
void PrintSpecifications();

}
