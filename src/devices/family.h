#pragma once
// The detail pages of a device: product overview and specifications, related
// solutions, technical literature, and the product family menu.

#include <string_view>

namespace km3 {

void BuildFamilyMenu(std::string_view name);
void RunFamilyChoice(bool& redraw, int menuBeneath);
void ShowOverview(std::string_view name);
void ShowSpecifications();
void ShowLiterature(std::string_view name);
void ShowRelatedSolutions(std::string_view name);

}
