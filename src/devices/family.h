#pragma once
// The detail pages of a device: product overview and specifications, related
// solutions, technical literature, and the product family menu.

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/limits.h"

namespace km3 {

constexpr int MaxSpecRows = Limit::SpecRows;

// Shared state
extern std::string SpecLabels[MaxSpecRows + 1];   // rows 1 to 15
extern std::string SpecValues[MaxSpecRows + 1];
extern bool EntryFound;
extern std::string OuterDeviceLine;
extern uint8_t RelatedCount;
extern uint16_t RelatedFirst;
extern uint8_t PointerRow;

// Product families
uint16_t FindFamilyEntry(std::string_view name);
void BuildFamilyMenu(std::string_view name);
void ShowFamilyDocument();
void RunFamilyChoice(bool& redraw, int menuBeneath);
void BuildFamilyList();

// Specifications and overview
void BuildSpecTable();
void ShowSpecifications();
void ShowOverview(std::string_view name);
bool OverviewSplit(std::string_view name);   // true: the overview is in View2.Pro

// Technical literature
std::string FindEntry(std::string_view key, uint8_t file);
void ShowLiterature(std::string_view name);

// Related solutions
void ShowRelatedSolutions(std::string_view name);
uint16_t FindSection(std::string_view key);
bool RowShowsDevice(int row);

}
