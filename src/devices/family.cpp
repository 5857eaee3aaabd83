#include "devices/family.h"

#include "devices/devicetable.h"
#include "menus/menus.h"
#include "screen/colors.h"

namespace km3 {

// The detail pages are not shown yet: their items only beep.
void BuildFamilyMenu(std::string_view) {
    HasFamilyMenu = false;
    uint8_t kept = CurMenu;
    CurMenu = 9;
    ClearMenuItems();
    CurMenu = kept;
}

void RunFamilyChoice(bool&, int) { Beep(); }
void ShowOverview(std::string_view) { Beep(); }
void ShowSpecifications() { Beep(); }
void ShowLiterature(std::string_view) { Beep(); }
void ShowRelatedSolutions(std::string_view) { Beep(); }

}  // namespace km3

#include "devices/devicepage.h"

namespace km3 {

void PrintSpecifications() {}

}  // namespace km3
