#pragma once
// The device page: a menu titled with the device's name whose items open its
// product overview, specifications, literature, related solutions and family
// menu. Each opening of a page has its DevicePage, which it hands to those screens;
// a page opened from a related-solutions page is a second one inside the first.
// Every page below it ends at once on F1 or F4.

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/table.h"
#include "devices/devicetable.h"
#include "menus/menus.h"

namespace km3 {

// Records
// The run of device lines a related menu is built from: its first record and how
// many items it gave.
struct RelatedRun {
    uint16_t First = 0;
    uint8_t Count = 0;
};

// One device page, from its opening to its end.
struct DevicePage {
    std::string Heading1;            // the table's heading rows and columns, as the page was opened
    std::string Heading2;
    ColumnStarts ColumnStart{};
    std::string Line;                // category mark already blanked
    std::string Name;                // column 1 of the line, the device menu's title
    uint8_t ListFile = 0;            // the device list the page was opened from; 0 for none
    RelatedRun Related;              // the run its related menu was last built from
    bool Nested = false;             // opened from the related solutions of another page
};

// Operations
// The page of a line of the table, opened from the list of listFile (0 for none).
DevicePage DevicePageOf(const TableView& table, std::string_view line, uint8_t listFile);
// The page of a device line (category mark blanked) until ESC in its menu (Back) or a
// global key. listFile: the device list it is opened from, 0 for none.
Leave OpenDevicePage(const TableView& table, std::string_view line, uint8_t listFile);
// The page of a device pointed at on a related-solutions page of the outer page,
// nested inside it; the outer page's menus are built again when it ends with ESC.
Leave OpenNestedPage(const DevicePage& outer, std::string_view line);
// Menus 5 and 9 for the page's device; menu 5 has the family item when the device's
// family entry has a list. The menu table holds one device menu and one family menu,
// so an outer page builds them again after a nested page.
void BuildDeviceMenus(const DevicePage& page);
// The chosen item of the device menu; the family item makes menu 9 the one shown.
Leave RunDeviceChoice(DevicePage& page, uint8_t& shownMenu);
void NoEntryNotice(std::string_view what);
// The device's table of captions and values, printed after its overview.
void PrintSpecifications(const DevicePage& device);

}
