#pragma once
// The detail pages of a device: product overview and specifications, related
// solutions, technical literature, and the product family menu.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/limits.h"
#include "menus/menus.h"

namespace km3 {

constexpr int MaxSpecRows = Limit::SpecRows;

// Records
// The current device's columns as rows of captions and values, built anew each time
// they are shown or printed; the table ends at the first empty caption.
struct SpecTable {
    std::array<std::string, MaxSpecRows + 1> Labels;   // rows 1 to 15
    std::array<std::string, MaxSpecRows + 1> Values;   // footnote marks included
};

// Shared state
extern std::string OuterDeviceLine;   // the top-level device while a nested page runs

// Each Show... below shows its page until ESC (Back) or a global key, and says which
// ended it.

// Product families
uint16_t FindFamilyEntry(std::string_view name);
void BuildFamilyMenu(std::string_view name);   // menu 9, for a device or a family entry
Leave ShowFamilyDocument();
// The chosen item of menu 9; then the menu beneath it is drawn again, for the
// caller's loop to draw menu 9 over.
Leave RunFamilyChoice(uint8_t menuBeneath);
void BuildFamilyList();                        // menu 8, once

// Specifications and overview
SpecTable BuildSpecTable();   // also forgets the footnote marks collected so far
Leave ShowSpecifications();
Leave ShowOverview(std::string_view name);

// Technical literature
// The text after the key in the first record holding it; none when no record holds it.
std::optional<std::string> FindEntry(std::string_view key, uint8_t file);
Leave ShowLiterature(std::string_view name);

// Related solutions
Leave ShowRelatedSolutions(std::string_view name);
// The run of device lines the related menu was last built from: its first record and
// how many items it gave.
struct RelatedRun { uint16_t First = 0; uint8_t Count = 0; };
RelatedRun ShownRelatedRun();
uint16_t FindSection(std::string_view key);
bool RowShowsDevice(int row);

}
